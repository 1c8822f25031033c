/*
 * Gives a message in the reader's language and fills values into it. translate and translatePlural
 * share lookUp, which builds its index on the first Japanese lookup and keeps it for later calls.
 * They return either a pointer passed in or the table's own text, so the caller frees nothing.
 */
#include "catalog/catalog.h"

#include <unordered_map>

#include "catalog/catalog_table.h"

namespace {

using MessageIndex = std::unordered_map<std::string_view, const char*>;

MessageIndex indexOf(const CatalogTable& table) {
  MessageIndex index;
  for (std::size_t i = 0; i < table.count; ++i) {
    const CatalogEntry& entry = table.entries[i];
    // An entry with an empty translation is left out, so lookUp gives nullptr and the callers fall
    // back to English. emplace keeps the first of two entries with the same message.
    if (*entry.translation != '\0') index.emplace(entry.message, entry.translation);
  }
  return index;
}

// The translation of `message`, or nullptr when there is none.
const char* lookUp(Language language, const char* message) {
  if (language != Language::Japanese) return nullptr;
  static const MessageIndex japanese = indexOf(JAPANESE_MESSAGES);
  const auto found = japanese.find(message);
  return found == japanese.end() ? nullptr : found->second;
}

}  // namespace

Language languageOfTag(std::string_view tag) {
  return tag.substr(0, 2) == "ja" ? Language::Japanese : Language::English;
}

const char* translate(Language language, const char* message) {
  const char* translation = lookUp(language, message);
  return translation != nullptr ? translation : message;
}

const char* translatePlural(Language language, const char* singular, const char* plural,
                            unsigned long long count) {
  // Japanese has one form for every count, the one filed under the singular.
  const char* translation = lookUp(language, singular);
  if (translation != nullptr) return translation;
  return count == 1 ? singular : plural;
}

// Copies the pattern in one pass and does not scan inserted values again, so braces inside a value
// stay text: "{1} of {0}" with "a{1}" and "b" gives "b of a{1}".
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size() + 16 * values.size());
  std::size_t done = 0;
  while (done < pattern.size()) {
    const std::size_t open = pattern.find('{', done);
    if (open == std::string_view::npos) break;
    const std::size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) break;
    text.append(pattern, done, open - done);
    const std::string_view number = pattern.substr(open + 1, close - open - 1);
    std::size_t which = 0;
    bool digits = !number.empty() && number.size() < 4;
    for (const char ch : number) {
      digits = digits && ch >= '0' && ch <= '9';
      // A character below '0' wraps the unsigned subtraction, but digits is false by then and the
      // number goes unused.
      which = which * 10 + static_cast<std::size_t>(ch - '0');
    }
    if (digits && which < values.size())
      text.append(values.begin()[which]);
    else
      text.append(pattern, open, close + 1 - open);
    done = close + 1;
  }
  // Adds the rest after the last closed placeholder, including a '{' that has no '}'.
  text.append(pattern, done, std::string_view::npos);
  return text;
}
