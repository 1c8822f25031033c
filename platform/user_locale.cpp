/*
 * Asks the system for the user's language settings: on Windows through wide-character calls whose
 * results are converted to UTF-8, elsewhere through getenv alone.
 */
#include "platform/user_locale.h"

#ifdef _WIN32

#include <windows.h>

#include <vector>

#include "platform/wide_text.h"

std::string environmentVariable(const char* name) {
  const std::wstring wideName = wideFromUtf8(name);
  // With no buffer the call returns the size including the closing null, or 0 when unset.
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return "";
  std::vector<wchar_t> value(size);
  // On success the count leaves the null out: a three-letter value gives 4 above and 3 here. A
  // value whose length changed between the calls reads as empty.
  if (GetEnvironmentVariableW(wideName.c_str(), value.data(), size) + 1 != size) return "";
  return utf8FromWide(value.data());
}

std::string systemDisplayLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return "";
  return utf8FromWide(name);
}

bool textFollowsLocaleCodeset() { return false; }

#else

#include <cstdlib>

std::string environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string systemDisplayLanguage() { return ""; }

bool textFollowsLocaleCodeset() { return true; }

#endif
