// How the formats' reasons name a track: "track 3 (C 1 H 1)".
#pragma once

#include <string>

#include "catalog/language.h"

std::string trackName(int track, Language language = Language::English);
