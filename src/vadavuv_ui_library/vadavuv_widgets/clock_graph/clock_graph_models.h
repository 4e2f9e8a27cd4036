#pragma once

#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/widget_spec_v2/widget_presentations.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace vadavuv::ui {

// How a clock graph is drawn; built from the widget's clock-graph presentation.
struct ClockGraphConfiguration {
  QString id{};
  ClockFormat clockFormat = ClockFormat::hour24;
  std::vector<VadavuvFilter> filters{};
  bool showNumbers = true;
  bool showTicks = true;
  bool showLabels = false;
  std::optional<ClockGraphViewMode> viewMode{};
  ClockGraphDisplayMode displayMode = ClockGraphDisplayMode::circular;
  std::optional<QString> selectedIntegration{};
  bool showAverages = true;

  Json toMap() const;
  QString toJson() const;
  QString toString() const;
  // The filters compare by their text forms; showNumbers, showTicks and showLabels take no part.
  bool operator==(const ClockGraphConfiguration& other) const;
};

// An instant on the clock (a sleep start, say).
struct ClockGraphPoint {
  QDateTime time;
  quint32 color = 0;
  QString label;
  Json toMap() const;
  QString toString() const;
  bool operator==(const ClockGraphPoint&) const = default;
};

// A span from `time` to `endTime`.
struct ClockGraphRange {
  QDateTime time;
  QDateTime endTime;
  bool wrapsAround = false;
  std::optional<double> intensity{};
  quint32 color = 0;
  QString label;
  Json toMap() const;
  QString toString() const;
  // The intensity takes no part.
  bool operator==(const ClockGraphRange& o) const {
    return time == o.time && endTime == o.endTime && wrapsAround == o.wrapsAround && color == o.color &&
           label == o.label;
  }
};

// A 30-minute bin of points or range starts: its mean time of day on its first member's date.
struct ClockGraphCluster {
  QDateTime time;
  QDateTime minTime;
  QDateTime maxTime;
  double intensity = 0;
  int count = 0;
  QString variable;  // "time_points" or "time_ranges"
  quint32 color = 0;
  QString label;
  Json toMap() const;
  QString toString() const;
  bool operator==(const ClockGraphCluster&) const = default;
};

struct KDESample {
  QDateTime time;
  double density = 0;
  Json toMap() const;
  QString toString() const;
  bool operator==(const KDESample&) const = default;
};

// A label's density over the time of day, normalised to a peak of 1.
struct ClockGraphKDECurve {
  QDateTime time;
  QString variable;
  std::vector<KDESample> samples;
  double maxDensity = 1;
  quint32 color = 0;
  QString label;
  Json toMap() const;
  QString toString() const;
  // Only the number of samples counts, not their values.
  bool operator==(const ClockGraphKDECurve& o) const {
    return variable == o.variable && samples.size() == o.samples.size() && color == o.color && label == o.label;
  }
};

// A label's average time of day.
struct ClockGraphAverageIndicator {
  QDateTime time;
  QString variable;
  quint32 color = 0;
  QString label;
  Json toMap() const;
  QString toString() const;
  bool operator==(const ClockGraphAverageIndicator&) const = default;
};

using ClockGraphData =
    std::variant<ClockGraphPoint, ClockGraphRange, ClockGraphCluster, ClockGraphKDECurve, ClockGraphAverageIndicator>;

quint32 clockGraphColor(const ClockGraphData& item);
const QString& clockGraphLabel(const ClockGraphData& item);

// The items of one kind, in order.
template <class T>
std::vector<T> clockGraphItemsOf(const std::vector<ClockGraphData>& data) {
  std::vector<T> out;
  for (const auto& d : data) {
    if (const auto* t = std::get_if<T>(&d)) out.push_back(*t);
  }
  return out;
}

struct ClockGraphLegendItem {
  QString variable;
  quint32 color = 0;
  QString averageTime;  // "HH:mm", or "" without an average
  Json toMap() const;
  QString toString() const;
  bool operator==(const ClockGraphLegendItem&) const = default;
};

// The metric names a view mode queries; none without a view mode.
QStringList getRequiredVariablesForViewMode(std::optional<ClockGraphViewMode> viewMode);

// ISO-8601 local text with milliseconds and no zone designator.
QString clockGraphDateText(const QDateTime& time);

}  // namespace vadavuv::ui
