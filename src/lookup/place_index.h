// The one door from the current place number to the place tables.
#pragma once

#include "model/record_layout.h"

namespace fablemoor {

// The table index of a place number: the number itself for 1..200, else 0,
// whose slot exists, is empty and belongs to no place.
inline int PlaceIndex(int place) {
  return place >= 1 && place <= PlaceCount ? place : 0;
}

}  // namespace fablemoor
