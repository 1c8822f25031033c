#include "formats/track_name.h"

#include "catalog/catalog.h"
#include "d88/d88_format.h"

std::string trackName(int track) {
  return fillIn(
      catalogMessage("track {0} (C {1} H {2})"),
      {std::to_string(track), std::to_string(cylinderOf(track)), std::to_string(headOf(track))});
}
