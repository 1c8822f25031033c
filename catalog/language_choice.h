// Which language a tool speaks, chosen from the locale variables the way
// gettext chooses: LANGUAGE's list, then the locale of messages.
#pragma once

#include <string>

#include "catalog/language.h"

// The variables' values, each empty when it is unset.
struct LocaleVariables {
  std::string language;  // LANGUAGE: "ja:en", say
  std::string lcAll;
  std::string lcMessages;
  std::string lcCtype;
  std::string lang;
};

// The locale of messages is the first set of LC_ALL, LC_MESSAGES and LANG;
// none, C or POSIX is English whatever LANGUAGE says. Otherwise the entries
// of LANGUAGE and then that locale are tried in turn: the first that starts
// with "ja" is Japanese, "en" English, any other is passed over, and English
// ends the list. Japanese is written in UTF-8, so it also needs the
// locale's character set (LC_ALL, LC_CTYPE, LANG) to be UTF-8 when
// `codesetMatters`; a Windows console and Windows files take it whatever the
// variables say.
Language chooseLanguage(const LocaleVariables& variables, bool codesetMatters);
