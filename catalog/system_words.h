// The words the C library and the reader give for a failure, in the
// reader's language where the catalog has them.
#pragma once

#include <string>

#include "catalog/language.h"

// `reason` in `language` when it is one of the reasons the catalog holds
// (the C library's words for the failures met most, and the reader's own
// messages of the catalog); `reason` as it is otherwise.
std::string reasonIn(Language language, const std::string& reason);
