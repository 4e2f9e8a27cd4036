/*
 * Turns a session's altitude samples into one time-ordered list and answers two questions about
 * it: which value range to draw, and which altitude belongs to a moment. The list is built once
 * and then passed to the other two functions, which keep no state.
 */
#include "features/training/screens/components/elevation_profile_data.h"

#include "features/training/model/session_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vadavuv::training {

std::vector<ElevationRow> createElevationRows(const TrainingSession& session) {
  std::vector<ElevationRow> rows;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      for (const auto& entry : lap.altitudeSamples) rows.push_back({lap.altitudeSamples.timeOf(entry), entry.value});
    }
  }
  // Stable, so samples with equal times keep their sub-session and lap order.
  std::stable_sort(rows.begin(), rows.end(), [](const ElevationRow& a, const ElevationRow& b) {
    return a.timestamp.microseconds() < b.timestamp.microseconds();
  });
  return rows;
}

std::optional<ElevationAxis> elevationAxis(const std::vector<ElevationRow>& rows) {
  std::optional<double> lowest, highest;
  for (const auto& row : rows) {
    if (std::isnan(row.altitude)) continue;
    if (!lowest || row.altitude < *lowest) lowest = row.altitude;
    if (!highest || row.altitude > *highest) highest = row.altitude;
  }
  if (!lowest) return std::nullopt;
  // Altitudes from 100 to 200 give a margin of 10 and an axis from 90 to 210; equal altitudes give
  // an axis of zero height.
  const double margin = (*highest - *lowest) * 0.1;
  return ElevationAxis{*lowest - margin, *highest + margin};
}

std::optional<double> elevationForTime(const DateTime& time, const std::vector<ElevationRow>& rows) {
  constexpr qint64 kDayUs = 86'400'000'000LL;
  std::optional<double> best;
  qint64 bestDifference = kDayUs;
  for (const auto& row : rows) {
    const qint64 difference = std::llabs(row.timestamp.microseconds() - time.microseconds());
    // Strictly less: a row exactly one day away does not count, and of two equally near rows the
    // first in the list stays.
    if (difference < bestDifference) {
      bestDifference = difference;
      best = row.altitude;
    }
  }
  return best;
}

}  // namespace vadavuv::training
