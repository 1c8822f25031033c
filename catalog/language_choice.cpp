/*
 * Works out the language from the values it is handed and reads no environment itself.
 * chooseLanguage settles the locale of messages first, since a C locale there ends the choice,
 * then searches for a known language, and checks the character set last.
 */
#include "catalog/language_choice.h"

#include <cctype>
#include <initializer_list>
#include <string_view>

namespace {

const std::string& firstSet(std::initializer_list<const std::string*> values) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  for (const std::string* value : values)
    if (!value->empty()) return *value;
  return none;
}

bool isCLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.";
}

// "ja_JP.UTF-8@mod" has the character set "UTF-8"; "ja_JP" none.
bool isUtf8Locale(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string codeset;
  for (const char ch : locale.substr(dot + 1)) {
    if (ch == '@') break;
    // Case and hyphens are dropped, so "UTF-8" and "utf8" both match. The cast keeps tolower from
    // getting a negative char.
    if (ch != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return codeset == "utf8";
}

// The language of the first entry of `list` that names Japanese or English;
// false when none does.
bool firstKnown(std::string_view list, Language& language) {
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    // Two letters decide: in "fr:ja_JP:en", "fr" is passed over and "ja_JP" gives Japanese.
    if (entry.substr(0, 2) == "ja" || entry.substr(0, 2) == "en") {
      language = languageOfTag(entry);
      return true;
    }
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace

Language chooseLanguage(const LocaleVariables& variables, bool codesetMatters) {
  const std::string& messages =
      firstSet({&variables.lcAll, &variables.lcMessages, &variables.lang});
  if (isCLocale(messages)) return Language::English;
  Language chosen = Language::English;
  if (!firstKnown(variables.language, chosen) && !firstKnown(messages, chosen))
    return Language::English;
  // The character set may come from another variable than the language did. LANG "ja_JP" alone
  // names none, so it gives English here.
  if (chosen == Language::Japanese && codesetMatters &&
      !isUtf8Locale(firstSet({&variables.lcAll, &variables.lcCtype, &variables.lang})))
    return Language::English;
  return chosen;
}
