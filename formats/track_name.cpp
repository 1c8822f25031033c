/*
 * Fills a translated pattern with the track number and the cylinder and head derived from it.
 */
#include "formats/track_name.h"

#include "catalog/catalog.h"
#include "d88/d88_format.h"

std::string trackName(int track, Language language) {
  return fillIn(
      translate(language, "track {0} (C {1} H {2})"),
      {std::to_string(track), std::to_string(cylinderOf(track)), std::to_string(headOf(track))});
}
