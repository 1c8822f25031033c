// What the system says about the user's language.
#pragma once

#include <string>

// The value of the environment variable `name` in UTF-8; empty when unset.
std::string environmentVariable(const char* name);

// The language the user chose for the system's own windows, as a tag such as
// "ja-JP" (Windows' display language); empty on systems whose only word on it
// is the locale variables.
std::string systemDisplayLanguage();

// Whether text reaches the user in the locale's character set, so that
// Japanese needs a UTF-8 locale. Not on Windows, whose console takes UTF-16
// and whose files get UTF-8 whatever the locale.
bool textFollowsLocaleCodeset();
