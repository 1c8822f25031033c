// UTF-8, which the tools carry every text and path in, and UTF-16, which
// Windows names files and writes to a console in. Windows only.
#pragma once

#ifdef _WIN32

#include <string>

// Both give up on nothing: a byte or unit that does not convert becomes
// U+FFFD, so that a name still prints and still fails to open.
std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const wchar_t* text);

#endif
