#pragma once

#include "utils/date_time.h"
#include "utils/enum_text.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::training {

// How the comparison chart lays sessions along x.
enum class TrainingGraphXAxisDisplayMode { timeFromStart, timeOfDay };
inline const EnumTexts<TrainingGraphXAxisDisplayMode> kTrainingGraphXAxisDisplayModeTexts{
    "TrainingGraphXAxisDisplayMode",
    {{TrainingGraphXAxisDisplayMode::timeFromStart, "timeFromStart"},
     {TrainingGraphXAxisDisplayMode::timeOfDay, "timeOfDay"}}};

enum class TrainingGraphYAxisSide { left, right };
inline const EnumTexts<TrainingGraphYAxisSide> kTrainingGraphYAxisSideTexts{
    "TrainingGraphYAxisSide", {{TrainingGraphYAxisSide::left, "left"}, {TrainingGraphYAxisSide::right, "right"}}};

// The sample variables every graph knows, in their fixed order.
inline const QStringList& standardSampleVariables() {
  static const QStringList keys{"hr", "speed", "pace", "power", "cadence", "distance", "altitude"};
  return keys;
}

// One chart point of the comparison chart. `x` is whole seconds from the session's earliest
// sample (time from start) or the milliseconds since the epoch of the sample's local clock time
// laid on 1 January 2024 (time of day); equal x means the same place on the axis.
struct MultiSessionPoint {
  qint64 x = 0;
  std::optional<double> value;
  std::optional<DateTime> originalTimestamp;  // local; absent on average points
  QString sessionId;                           // empty on average points
};

struct MultiSessionSeries {
  QString key;   // registry key of a session series; empty for an average line
  QString name;  // legend and tooltip text
  QString variable;  // the variable's key ("hr", "pace", a script's name)
  QColor color;
  bool onSecondaryAxis = false;
  bool isAverage = false;
  std::vector<MultiSessionPoint> points;
};

}  // namespace vadavuv::training
