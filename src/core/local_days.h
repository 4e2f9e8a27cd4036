#pragma once

// Local calendar days of instants by arithmetic: away from the machine zone's offset changes a
// local day is 24 hours from local midnight, so only the days near a change need Qt's
// conversions, each of which looks the zone up (a whole history has thousands of days).
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::core {

class LocalDays {
 public:
  // [start, next start) of the local day holding `us`, in microseconds; nullopt for a day near
  // an offset change (or where the zone's rules cannot be read), which the caller asks Qt for.
  std::optional<std::pair<qint64, qint64>> plainDay(qint64 us);

 private:
  void load(qint64 us);

  bool usable_ = true;
  qint64 from_ = 0, to_ = 0;  // the instants whose offsets are known, [from_, to_)
  int baseOffset_ = 0;        // seconds east of UTC at from_
  std::vector<std::pair<qint64, int>> changes_;  // instants where the offset becomes the second
};

}  // namespace vadavuv::core
