// The languages the tools and the page speak.
#pragma once

#include <string_view>

enum class Language { English, Japanese };

// The language of a tag such as "ja", "ja-JP" or "en": Japanese for one that
// starts with "ja", English for every other.
Language languageOfTag(std::string_view tag);
