// How the formats' reasons name a track: "track 3 (C 1 H 1)".
#pragma once

#include <string>

std::string trackName(int track);
