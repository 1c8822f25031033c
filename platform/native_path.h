// A path as the tools carry it, a UTF-8 string on every platform, turned
// into the operating system's own form where a file is opened, created,
// renamed, compared or removed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

// On Windows built from UTF-16, so that the wide API sees every character
// of the name (the narrow one knows only the ANSI code page); elsewhere the
// bytes as they are.
std::filesystem::path nativePath(const std::string& path);

// Where the last name of `path` starts, after its folder: 0 without one.
// Windows takes \\ and a drive's colon as separators too.
std::size_t nameStart(const std::string& path);

// std::fopen of a UTF-8 path (_wfopen on Windows); errno tells why not.
std::FILE* openFile(const std::string& path, const char* mode);

// The longest name, in bytes, that the folder of `path` (the current one
// when it names none) takes for a file in it.
std::size_t longestName(const std::string& path);
