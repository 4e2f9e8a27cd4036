#pragma once

#include "utils/date_time.h"

namespace vadavuv::ui {

// One position of a session's track for the tile-less crumb-trail drawing.
struct CrumbTrailLocation {
  double latitude = 0.0;
  double longitude = 0.0;
  DateTime time;
  bool operator==(const CrumbTrailLocation& o) const = default;
};

}  // namespace vadavuv::ui
