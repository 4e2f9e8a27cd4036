#pragma once

#include <QDateTime>

namespace vadavuv {

// A span of time from `start` to `end`, both inclusive as the callers use them.
struct DateTimeRange {
  QDateTime start;
  QDateTime end;

  bool operator==(const DateTimeRange& other) const = default;
};

}  // namespace vadavuv
