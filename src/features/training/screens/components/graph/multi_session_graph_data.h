#pragma once

#include "features/training/screens/components/graph/multi_session_graph_types.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

// The pure data steps of the comparison chart: reading one workbench session map, turning its
// samples into chart points and averaging variables across sessions. Each failure is logged and
// only drops the affected sample or session.
namespace vadavuv::training::multi_session {

// The map's text "id", else "unknown_session_" + its position.
QString sessionIdOf(const Json& map, int index);
// "training.integration", else "integration", when it is a text.
std::optional<QString> integrationOf(const Json& map);
// The sample key of a variable: integration + ".training." + variable + "_samples".
std::string sampleKey(const QString& integration, const QString& variable);
// True when the variable's sample list of this map is not empty.
bool hasSamples(const Json& map, const QString& integration, const QString& variable);
// The first present of "training.type", integration + ".training.type", "type", "name".
QString sessionTypeOf(const Json& map, const std::optional<QString>& integration);

// Smallest sample time over the standard variables, else the earliest "timestamps" item, else
// the first integer under a key containing "start_time"; local.
std::optional<DateTime> earliestTimestamp(const Json& map);

// x of a sample in the given mode (`earliest` needed for time from start).
qint64 xValueOf(const DateTime& localTime, TrainingGraphXAxisDisplayMode mode, const DateTime& earliest);

// The points of one standard variable of one session, sorted by x; empty without an earliest
// time in time-from-start mode.
std::vector<MultiSessionPoint> standardPoints(const Json& map, const QString& variable, const QString& integration,
                                              const QString& sessionId, TrainingGraphXAxisDisplayMode mode,
                                              const std::optional<DateTime>& earliest);

// Mean per x over the given per-session point lists; x values held by fewer than two sessions'
// values are dropped. Ascending x.
std::vector<MultiSessionPoint> averagePoints(const std::vector<std::vector<MultiSessionPoint>>& perSession);

// A variable as the session graphs' Variables menus and the comparison graph write it, in the
// language in effect ("Hr", "Speed" in English, "Syke", "Nopeus" in Finnish); a variable of no
// known name (a script's) capitalised.
QString variableName(const QString& variable);
// "Session 2 - Hr", "Running 1 - Speed", "Cycling 3 - Ftp_ratio (Custom)".
QString seriesName(const Json& map, int index, const QString& variable, bool isScript);
// The series of a variable's average over the sessions: "Hr avg".
QString averageSeriesName(const QString& variable);

// Where an outside hover shows the trackball: the first series of the session (in order) whose
// point nearest to `time` lies less than 10 s away and carries a value.
struct TrackballTarget {
  std::size_t series = 0;
  std::size_t point = 0;
};
std::optional<TrackballTarget> findTrackballTarget(const std::vector<MultiSessionSeries>& series,
                                                   const QString& sessionId, const DateTime& time);

// Axis and tooltip text of whole seconds: 3725 -> "01:02:05", 360000 -> "100:00:00".
QString formatElapsed(qint64 seconds);
// A pace sample (decimal minutes per km) as minutes and seconds: 5.5 -> "05:30".
QString formatPaceValue(double value);

}  // namespace vadavuv::training::multi_session
