#pragma once

#include "features/training/screens/components/graph/graph_utils.h"
#include "utils/date_time.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace vadavuv::training {

struct TrainingSession;

// One chart row: a sample time of one lap with that lap's value of each variable there.
struct ChartRow {
  DateTime timestamp;
  std::array<double, kSampleVariableCount> values;  // NaN: the lap has no sample then
  int lapIndex = 0;

  // The value of a variable key, or none.
  std::optional<double> value(const QString& key) const;
  qint64 msecs() const { return timestamp.microseconds() / 1000; }
};

// Every distinct sample time of every lap (laps flattened), one row per lap and time, sorted by
// time. Nothing is resampled or converted.
std::vector<ChartRow> prepareChartData(const TrainingSession& session);

// Keys of the variables some lap has samples of, in the fixed order.
QStringList getAvailableVariables(const TrainingSession& session);

// The variables shown at first: heart rate, and speed on the right axis.
struct DefaultSelection {
  QStringList visible;
  QStringList hidden;
  std::map<QString, YAxisSide> axisSides;
};
DefaultSelection setupDefaultSelection(const QStringList& available);

// Minutes between time-axis labels, from the rows' span.
int calculateXAxisInterval(const std::vector<ChartRow>& rows);

// "75:03 (10:15:03)" on desktops, "75:03" on phones: minutes and seconds since the origin and
// the session's wall clock (its stored UTC offset given, see session_wall_clock.h).
QString timeAxisLabel(qint64 msecs, qint64 originMsecs, qint64 sessionUtcOffset, bool mobile);
// Hours, minutes and seconds, each at least two digits: 01:05:09, 27:00:00.
QString formatElapsed(qint64 msecs);
// The session's wall clock at a row time as "HH:mm:ss".
QString clockText(const DateTime& time, qint64 sessionUtcOffset);

// Height of the chart area when nothing bounds it.
double mainGraphHeight(bool useMultipleGraphs, int visibleVariables);

// Rows whose time lies strictly between start and end.
std::vector<ChartRow> rowsStrictlyInside(const std::vector<ChartRow>& rows, const DateTime& start,
                                         const DateTime& end);

// The variables a snapshot offers: those with at least one value among the rows.
QStringList snapshotVariables(const std::vector<ChartRow>& rows);

}  // namespace vadavuv::training
