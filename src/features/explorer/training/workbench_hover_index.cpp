/*
 * Turns the positions in the sessions' laps into a per-session index and answers two lookups from
 * it. rebuild() flattens the laps into one list in visiting order, then derives a copy sorted by
 * time and a grid of list indices. positionAt() searches the sorted copy, timeNear() the grid, and
 * both return nothing for an unknown session or one without positions. The index holds copies, so
 * it answers from the sessions as they were at the last rebuild().
 */
#include "features/explorer/training/workbench_hover_index.h"

#include "features/explorer/training/session_workbench_data.h"
#include "features/training/screens/components/map/training_session_map_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::explorer {
namespace {

constexpr qint64 kMaxTimeGapUs = 10'000'000;
constexpr double kMaxDistanceMeters = 10;
// About 22 m of latitude: a sample within 10 m of a point lies in the point's cell or a neighbour.
constexpr double kCellDegrees = 0.0002;

}  // namespace

// The row fills the high 32 bits and the column the low 32. Going through quint32 stops a negative
// column from sign-extending into the row's bits: row 0, column -1 gives 0x00000000FFFFFFFF.
qint64 WorkbenchHoverIndex::cellKey(int row, int column) {
  return (static_cast<qint64>(row) << 32) ^ static_cast<qint64>(static_cast<quint32>(column));
}

// Floor rather than a plain cast, which would merge both sides of zero into one double-sized cell:
// latitude -0.0001 falls in row -1 and 0.0001 in row 0.
int WorkbenchHoverIndex::rowOf(double lat) { return static_cast<int>(std::floor(lat / kCellDegrees)); }

int WorkbenchHoverIndex::columnOf(double lng, double lat) {
  // Cells stay about as wide as they are high, up to near the poles.
  const double scale = std::max(0.05, std::cos(lat * M_PI / 180.0));
  // At latitude 60 the scale is 0.5, so longitude 0.0010 becomes 0.0005 and falls in column 2.
  return static_cast<int>(std::floor(lng * scale / kCellDegrees));
}

void WorkbenchHoverIndex::rebuild(const std::vector<TrainingSessionWorkbenchData>& sessions) {
  sessions_.clear();
  for (const auto& s : sessions) {
    if (sessions_.contains(s.id)) continue;  // the first session of an id answers
    Session index;
    // Runs on across the laps, so a sample's order equals its index in `visited`.
    int order = 0;
    for (const auto& lap : s.laps) {
      for (const auto& e : lap.positionSamples) {
        index.visited.push_back({e.us, lap.positionSamples.isUtc(), {e.value.lat, e.value.lng}, order++});
      }
    }
    index.byTime = index.visited;
    std::stable_sort(index.byTime.begin(), index.byTime.end(), [](const Sample& a, const Sample& b) { return a.us < b.us; });
    for (int i = 0; i < static_cast<int>(index.visited.size()); ++i) {
      const auto& p = index.visited[static_cast<std::size_t>(i)].point;
      index.cells[cellKey(rowOf(p.lat), columnOf(p.lng, p.lat))].push_back(i);
    }
    sessions_.insert(s.id, std::move(index));
  }
}

std::optional<ui::GeoPoint> WorkbenchHoverIndex::positionAt(const QString& sessionId, const DateTime& time) const {
  const auto it = sessions_.find(sessionId);
  if (it == sessions_.end() || it->byTime.empty()) return std::nullopt;
  const auto& samples = it->byTime;
  const qint64 us = time.microseconds();
  // The first sample at or after the hovered time; the nearest earlier one, if there is one, sits
  // just before it.
  const auto at = std::lower_bound(samples.begin(), samples.end(), us, [](const Sample& s, qint64 t) { return s.us < t; });
  // Candidates: every sample at the two nearest times (equal times keep their visiting order).
  const Sample* best = nullptr;
  qint64 bestDiff = std::numeric_limits<qint64>::max();
  const auto consider = [&](const Sample& s) {
    const qint64 diff = std::llabs(s.us - us);
    // With samples at 2 s and 4 s and a hover at 3 s both differ by 1 s, and the one visited first
    // wins, even if it is the later in time.
    if (diff < bestDiff || (diff == bestDiff && best && s.order < best->order)) {
      best = &s;
      bestDiff = diff;
    }
  };
  if (at != samples.end()) {
    for (auto j = at; j != samples.end() && j->us == at->us; ++j) consider(*j);
  }
  if (at != samples.begin()) {
    const qint64 before = std::prev(at)->us;
    for (auto j = std::prev(at);; --j) {
      if (j->us != before) break;
      consider(*j);
      // Stops before the decrement, since an iterator must not step below begin().
      if (j == samples.begin()) break;
    }
  }
  if (!best || bestDiff >= kMaxTimeGapUs) return std::nullopt;
  return best->point;
}

std::optional<DateTime> WorkbenchHoverIndex::timeNear(const QString& sessionId, const ui::GeoPoint& point) const {
  const auto it = sessions_.find(sessionId);
  if (it == sessions_.end() || it->visited.empty()) return std::nullopt;
  const int row = rowOf(point.lat);
  const int column = columnOf(point.lng, point.lat);
  int bestIndex = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      const auto cell = it->cells.find(cellKey(row + dr, column + dc));
      if (cell == it->cells.end()) continue;
      for (int i : *cell) {
        // Rounding makes near-equal distances tie: 2.8 m and 3.2 m both count as 3, and the lower
        // index wins. It also shifts the limit, as 9.4 m passes but 9.5 m counts as 10 and is
        // refused.
        const double d = std::round(training::geodesicDistanceMeters(point, it->visited[static_cast<std::size_t>(i)].point));
        if (d < bestDistance || (d == bestDistance && i < bestIndex)) {
          bestDistance = d;
          bestIndex = i;
        }
      }
    }
  }
  if (bestIndex < 0 || bestDistance >= kMaxDistanceMeters) return std::nullopt;
  const Sample& s = it->visited[static_cast<std::size_t>(bestIndex)];
  return DateTime::fromMicroseconds(s.us, s.utc);
}

}  // namespace vadavuv::explorer
