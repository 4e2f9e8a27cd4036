#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_models.h"

#include <optional>
#include <vector>

namespace vadavuv::ui {

// Density curves and average times of day per label. Distances wrap around midnight, so 23:50
// and 00:10 are 20 minutes apart.
struct ClockGraphKDE {
  // One curve per label on the 15-minute grid of a day (half a day, folded, for hour12).
  static std::vector<ClockGraphKDECurve> calculateFromPoints(const std::vector<ClockGraphPoint>& points,
                                                             ClockFormat format);
  // The same from each range's start, midpoint and end.
  static std::vector<ClockGraphKDECurve> calculateFromRanges(const std::vector<ClockGraphRange>& ranges,
                                                             ClockFormat format);
  // One average per label: the peak of its curves, else the circular mean of its range midpoints,
  // else of its points. `today` dates a circular-mean average.
  static std::vector<ClockGraphAverageIndicator> calculateAverages(const std::vector<ClockGraphData>& items,
                                                                   const QDate& today = QDate::currentDate());
  // The circular mean of minutes of day, 0..1439; 0 for none.
  static int circularMeanMinutes(const std::vector<int>& minutes);
  // The start plus half the span, in whole microseconds toward zero.
  static QDateTime midpoint(const QDateTime& start, const QDateTime& end);
  // The density of events (minutes of day) at the grid's samples, before normalising.
  static std::vector<KDESample> densities(const std::vector<int>& eventMinutes);
  // Half-day fold: sample i keeps its time with the densities of i and i + 48.
  static std::vector<KDESample> foldSamplesFor12Hour(const std::vector<KDESample>& samples);
};

struct ClockGraphClustering {
  // Fixed 30-minute bins of the time of day, in order of first use.
  static std::vector<ClockGraphCluster> clusterTimePoints(const std::vector<ClockGraphPoint>& points);
  // The same by the ranges' starts.
  static std::vector<ClockGraphCluster> clusterTimeRanges(const std::vector<ClockGraphRange>& ranges);
};

}  // namespace vadavuv::ui
