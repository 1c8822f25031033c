// The words a person reads, in their language, from the message catalog
// (po/ja.po, turned into a table by the build). English is the message
// itself, so that an English run never looks anything up.
//
// A message is found in the code by these calls with a string literal, which
// is how the catalog check matches the code against po/d88cut.pot. Its
// placeholders are {0}, {1}, ... in the order of fillIn's values; a
// translation may put them in any order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "catalog/language.h"

// `message` in `language`; `message` itself in English and when the catalog
// has no translation of it.
const char* translate(Language language, const char* message);

// The form of a message with a count that goes with `count`: in English
// `singular` for 1 and `plural` for every other count.
const char* translatePlural(Language language, const char* singular, const char* plural,
                            unsigned long long count);

// Marks a message whose translation is looked up later, where it is shown
// (a table of words, say): returns `message` as it is.
constexpr const char* catalogMessage(const char* message) { return message; }

// `pattern` with each {N} replaced by the Nth of `values`; a {N} without a
// value stays as it is.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);
