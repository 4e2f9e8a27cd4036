#pragma once

#include "features/training/screens/components/map/intensity_source.h"
#include "utils/date_time.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

#include <QColor>

#include <map>
#include <optional>
#include <vector>

namespace vadavuv::training {

struct Lap;
struct TrainingSession;

// Colours from intensity 0 (`lowColor`) over the middle colours to intensity 1 (`highColor`).
struct IntensityColorGradient {
  QColor lowColor;
  QColor highColor;
  std::vector<QColor> middleColors;
};

// Blue, green, orange, red.
const IntensityColorGradient& unifiedIntensityGradient();
// The unified gradient for every source but `none`.
const std::map<IntensitySource, IntensityColorGradient>& defaultIntensityColorGradients();
// Equal segments between the stops, each channel interpolated linearly; x is clamped to 0..1.
QColor colorForNormalizedIntensity(double x, const IntensityColorGradient& gradient);

// The series' value at the time: the sample there, else the nearer neighbour in whole
// milliseconds (the later one on a tie), else the only neighbour; none for an empty series.
std::optional<double> intensityAtTime(const std::vector<std::pair<qint64, double>>& series, qint64 us);

struct IntensityRange {
  double min = 0.0;
  double max = 0.0;
};
// Smallest and largest value of the source over every lap; none without any.
std::optional<IntensityRange> intensityRange(const TrainingSession& session, IntensitySource source);
// (value - min) / (max - min), inverted for pace (a lower figure is faster), clamped to 0..1;
// 0.5 without a range, with a flat one, or for `none`.
double normalizeIntensity(double value, const std::optional<IntensityRange>& range, IntensitySource source);

// Every lap of every sub-session, in order.
std::vector<const Lap*> allLaps(const TrainingSession& session);

// The track in one colour: per lap with positions a 4 px line, and a 3 px connector to the next
// lap when that one starts less than 60 whole seconds from this one's end. Nothing without laps
// or without lap colours.
std::vector<ui::MapLine> plainTrackLines(const TrainingSession& session, bool hasLapColors, const QColor& routeColor);
// Per lap with two or more positions one 4 px line whose segments take the colour of the
// intensity at their first point (grey where the lap has no value); laps are not joined.
std::vector<ui::MapLine> intensityTrackLines(const TrainingSession& session, IntensitySource source);
// The positions strictly between the two times, as one highlighted line (none when fewer than one).
std::vector<ui::GeoPoint> positionsBetween(const TrainingSession& session, const DateTime& start, const DateTime& end);
std::vector<ui::GeoPoint> allPositions(const TrainingSession& session);

// The first position of the first sub-session whose first lap has positions, and the last
// position of the last sub-session whose last lap has positions; (0, 0) without one.
ui::GeoPoint sessionStartPosition(const TrainingSession& session);
ui::GeoPoint sessionEndPosition(const TrainingSession& session);

// Geodesic distance on WGS-84 in whole metres; a non-finite result counts as 0.
double geodesicDistanceMeters(const ui::GeoPoint& a, const ui::GeoPoint& b);
// The time of the position sample nearest to the position (earliest on a tie); none without any.
std::optional<DateTime> findTimeAtPosition(const TrainingSession& session, const ui::GeoPoint& position);

// The session's positions by time, built once so a hover time finds its position without a
// pass over the track: the first sample in session order less than 5 whole seconds from the time.
class SessionPositionIndex {
 public:
  SessionPositionIndex() = default;
  explicit SessionPositionIndex(const TrainingSession& session);
  std::optional<ui::GeoPoint> positionAt(const DateTime& time) const;
  bool isEmpty() const { return entries_.empty(); }

 private:
  struct Entry {
    qint64 us;
    std::size_t order;
    ui::GeoPoint point;
  };
  std::vector<Entry> entries_;  // by time
};

}  // namespace vadavuv::training
