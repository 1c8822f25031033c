// The language d88info and d88merge speak, from the user's locale. d88cut
// never asks: its messages are fixed bytes.
#pragma once

#include "catalog/language.h"

// Chosen from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext chooses;
// with none of them set, from the system's display language where it has
// one (Windows), else English.
Language toolLanguage();
