/*
 * Reads session maps, turns their sample lists into chart points and derives the averages, names
 * and texts the chart shows. A session's integration text leads to its sample keys, and its
 * earliest timestamp gives the zero from which elapsed x values count. Points then carry x, value,
 * original time and session id; averaging groups them by x, while the trackball search uses the
 * original time. Unusable samples are skipped one by one, so a bad entry does not cost the rest of
 * the list.
 */
#include "features/training/screens/components/graph/multi_session_graph_data.h"

#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include "l10n/app_localizations.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training::multi_session {
namespace {

// A value that is not a text is written as JSON, so odd values can still appear in log messages
// and type names.
QString textOf(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

// A sample "time": milliseconds since the epoch as decimal text (an integer is taken too).
std::optional<DateTime> parseSampleTime(const Json& time, QString* error) {
  qint64 ms = 0;
  if (time.is_number_integer()) {
    ms = time.get<qint64>();
  } else if (time.is_string()) {
    bool ok = false;
    ms = QString::fromStdString(time.get<std::string>()).trimmed().toLongLong(&ok);
    if (!ok) {
      *error = QStringLiteral("not an integer");
      return std::nullopt;
    }
  } else {
    *error = QStringLiteral("not a text");
    return std::nullopt;
  }
  auto t = DateTime::tryFromMilliseconds(ms, false);
  if (!t) *error = QStringLiteral("out of range");
  return t;
}

// The pointer refers into the map and holds only while the map lives unchanged. A missing key and
// a value that is not a list both give null.
const Json* samplesOf(const Json& map, const QString& integration, const QString& variable) {
  auto it = map.find(sampleKey(integration, variable));
  if (it == map.end() || !it->is_array()) return nullptr;
  return &*it;
}

}  // namespace

// An id that is not a text, such as a number, counts as missing. The position keeps the substitute
// ids of several sessions apart.
QString sessionIdOf(const Json& map, int index) {
  auto it = map.find("id");
  if (it != map.end() && it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QStringLiteral("unknown_session_%1").arg(index);
}

// A value of another type under the first key does not end the search; the second key is still
// tried.
std::optional<QString> integrationOf(const Json& map) {
  for (const char* key : {"training.integration", "integration"}) {
    auto it = map.find(key);
    if (it != map.end() && it->is_string()) return QString::fromStdString(it->get<std::string>());
  }
  return std::nullopt;
}

std::string sampleKey(const QString& integration, const QString& variable) {
  return (integration + QStringLiteral(".training.") + variable + QStringLiteral("_samples")).toStdString();
}

// Looks only at the length of the list, so a variable can be offered although none of its samples
// can be drawn.
bool hasSamples(const Json& map, const QString& integration, const QString& variable) {
  const Json* s = samplesOf(map, integration, variable);
  return s && !s->empty();
}

QString sessionTypeOf(const Json& map, const std::optional<QString>& integration) {
  std::vector<std::string> keys{"training.type"};
  if (integration) keys.push_back((*integration + QStringLiteral(".training.type")).toStdString());
  keys.insert(keys.end(), {"type", "name"});
  // The first key with a non-null value wins, even if its text is empty; seriesName then falls
  // back to its general prefix.
  for (const auto& key : keys) {
    auto it = map.find(key);
    if (it != map.end() && !it->is_null()) return textOf(*it);
  }
  return {};
}

// The sources are tried in order of preference, not compared: once a sample time is found, an
// earlier "timestamps" item is not considered. Without an integration text none of them is read.
std::optional<DateTime> earliestTimestamp(const Json& map) {
  const auto integration = integrationOf(map);
  if (!integration) return std::nullopt;
  std::optional<DateTime> earliest;
  for (const QString& variable : standardSampleVariables()) {
    const Json* samples = samplesOf(map, *integration, variable);
    if (!samples) continue;
    for (const Json& sample : *samples) {
      // A sample's value is not looked at here, so one with a time but a null value can still set
      // the start of the session.
      if (!sample.is_object()) continue;
      auto time = sample.find("time");
      if (time == sample.end() || time->is_null()) continue;
      QString error;
      const auto t = parseSampleTime(*time, &error);
      if (!t) {
        getLogger().error(QStringLiteral("Error parsing timestamp for earliest calculation: %1. Error: %2")
                              .arg(textOf(*time), error));
        continue;
      }
      if (!earliest || t->isBefore(*earliest)) earliest = t;
    }
  }
  if (earliest) return earliest;

  auto stamps = map.find("timestamps");
  if (stamps != map.end() && stamps->is_array()) {
    for (const Json& item : *stamps) {
      if (!item.is_string()) continue;
      const QDateTime dt = QDateTime::fromString(QString::fromStdString(item.get<std::string>()), Qt::ISODateWithMs);
      if (!dt.isValid()) continue;
      const DateTime t = DateTime::fromQDateTime(dt).toLocal();
      if (!earliest || t.isBefore(*earliest)) earliest = t;
    }
    if (earliest) return earliest;
  }
  // The first matching integer in the map's iteration order decides, and the search ends there
  // even if it is out of range and gives none.
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (it.key().find("start_time") == std::string::npos || !it->is_number_integer()) continue;
    return DateTime::tryFromMilliseconds(it->get<qint64>(), false);
  }
  return std::nullopt;
}

namespace {

// Rounds towards minus infinity where plain division rounds towards zero: -1 by 900000 gives -1,
// not 0. Times before 1970 thus fall in the right quarter hour and day.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The machine zone's offset per quarter hour (zone changes fall on quarter hours), so that a
// long session does not ask the zone database once per sample.
class ClockOfDay {
 public:
  // Puts the local time of day on 1 January 2024, so that sessions of different dates share one
  // axis. With an offset of two hours, 12:07 UTC becomes 14:07 of that day. The offset is asked
  // for again only when the quarter hour changes, which is rare for samples in time order.
  qint64 x(qint64 utcMs) {
    constexpr qint64 kQuarter = 15 * 60 * 1000, kDay = 24 * 3600 * 1000;
    const qint64 quarter = floorDiv(utcMs, kQuarter);
    if (quarter != quarter_) {
      quarter_ = quarter;
      offsetMs_ = static_cast<qint64>(QDateTime::fromMSecsSinceEpoch(quarter * kQuarter).offsetFromUtc()) * 1000;
    }
    const qint64 local = utcMs + offsetMs_;
    return base_ + (local - floorDiv(local, kDay) * kDay);
  }

 private:
  qint64 base_ = QDate(2024, 1, 1).startOfDay().toMSecsSinceEpoch();
  // No real time yields this quarter, so the first call always fetches an offset.
  qint64 quarter_ = std::numeric_limits<qint64>::min();
  qint64 offsetMs_ = 0;
};

}  // namespace

// The unit depends on the mode: whole seconds from the start, but milliseconds since the epoch for
// time of day. The seconds are cut, not rounded, so 1,999,999 microseconds after the start gives
// 1.
qint64 xValueOf(const DateTime& localTime, TrainingGraphXAxisDisplayMode mode, const DateTime& earliest) {
  if (mode == TrainingGraphXAxisDisplayMode::timeFromStart)
    return (localTime.microseconds() - earliest.microseconds()) / 1'000'000;
  const QTime clock = localTime.toLocal().toQDateTime().time();
  return QDateTime(QDate(2024, 1, 1), clock).toMSecsSinceEpoch();
}

std::vector<MultiSessionPoint> standardPoints(const Json& map, const QString& variable, const QString& integration,
                                              const QString& sessionId, TrainingGraphXAxisDisplayMode mode,
                                              const std::optional<DateTime>& earliest) {
  std::vector<MultiSessionPoint> points;
  if (mode == TrainingGraphXAxisDisplayMode::timeFromStart && !earliest) {
    getLogger().warning(QStringLiteral("Warning: sessionStartTimeForCalc is null for session %1 in timeFromStart mode "
                                       "for variable %2.")
                            .arg(sessionId, variable));
    return points;
  }
  const Json* samples = samplesOf(map, integration, variable);
  if (!samples) return points;
  points.reserve(samples->size());
  // Serves the whole list so that its cached offset is reused from sample to sample.
  ClockOfDay clock;
  for (const Json& sample : *samples) {
    if (!sample.is_object()) continue;
    auto time = sample.find("time");
    auto value = sample.find("value");
    if (time == sample.end() || value == sample.end() || value->is_null()) continue;
    if (!value->is_number()) continue;  // outside the map format; nothing to draw
    QString error;
    const auto t = parseSampleTime(*time, &error);
    if (!t) {
      getLogger().error(
          QStringLiteral("Error parsing timestamp string in _prepareStandardVariableDataForSession: %1. Error: %2")
              .arg(textOf(*time), error));
      continue;
    }
    const double v = value->get<double>();
    if (!std::isfinite(v)) continue;
    // In time-from-start mode the check at the top guarantees an earliest time, so the default
    // DateTime is never used as a zero.
    const qint64 x = mode == TrainingGraphXAxisDisplayMode::timeOfDay
                         ? clock.x(t->milliseconds())
                         : xValueOf(*t, mode, earliest.value_or(DateTime()));
    points.push_back(MultiSessionPoint{x, v, *t, sessionId});
  }
  // Samples within the same second share an x in time-from-start mode; the stable sort keeps them
  // in the order of the list.
  std::stable_sort(points.begin(), points.end(),
                   [](const MultiSessionPoint& a, const MultiSessionPoint& b) { return a.x < b.x; });
  return points;
}

// Values of 140 and 150 at x 60 give one point of 145, while an x with a single value gives none.
// The ordered map yields the points by ascending x. They carry no time and an empty session id, so
// a trackball search for a session's id passes them over.
std::vector<MultiSessionPoint> averagePoints(const std::vector<std::vector<MultiSessionPoint>>& perSession) {
  struct Bucket {
    double sum = 0.0;
    int count = 0;
  };
  std::map<qint64, Bucket> buckets;
  for (const auto& points : perSession)
    for (const auto& p : points)
      if (p.value) {
        Bucket& b = buckets[p.x];
        b.sum += *p.value;
        ++b.count;
      }
  std::vector<MultiSessionPoint> out;
  for (const auto& [x, b] : buckets)
    if (b.count >= 2) out.push_back(MultiSessionPoint{x, b.sum / b.count, std::nullopt, {}});
  return out;
}

// Looks the text up on each call, so a change of language takes effect with the next one. Heart
// rate uses another text here than in GraphUtils::formatVariableName.
QString variableName(const QString& variable) {
  using l10n::TextKey;
  const std::pair<const char*, TextKey> names[] = {
      {"hr", l10n::GraphText::graphMenuHr},         {"speed", l10n::GraphText::graphVariableSpeed},
      {"pace", l10n::GraphText::graphVariablePace}, {"power", l10n::HomeText::homePmcPower},
      {"cadence", l10n::GraphText::graphVariableCadence}, {"distance", l10n::MetricsText::metricFieldDistance},
      {"altitude", l10n::GraphText::graphVariableAltitude},
  };
  for (const auto& [id, text] : names) {
    if (variable == QLatin1String(id)) return l10n::uiText(text);
  }
  return ui::cap(variable);
}

QString averageSeriesName(const QString& variable) {
  return l10n::uiText(l10n::SessionText::compareAverageSeries).arg(variableName(variable));
}

// The number is the position plus one, so index 1 reads as 2. A script's name is capitalised and
// never looked up, which keeps a script named like a standard variable distinct.
QString seriesName(const Json& map, int index, const QString& variable, bool isScript) {
  const QString type = sessionTypeOf(map, integrationOf(map));
  const QString number = QString::number(index + 1);
  const QString base = type.isEmpty() ? l10n::uiText(l10n::SessionText::compareSessionPrefix) + number : ui::sportDisplayName(type) + QLatin1Char(' ') + number;
  QString label = isScript ? ui::cap(variable) : variableName(variable);
  if (isScript) label += l10n::uiText(l10n::SessionText::compareCustomSuffix);
  return base + QStringLiteral(" - ") + label;
}

std::optional<TrackballTarget> findTrackballTarget(const std::vector<MultiSessionSeries>& series,
                                                   const QString& sessionId, const DateTime& time) {
  constexpr qint64 kLimitUs = 10'000'000;
  for (std::size_t s = 0; s < series.size(); ++s) {
    const auto& points = series[s].points;
    // The first point's session id stands for the whole series, so the points of a series must
    // belong to one session.
    if (points.empty() || points.front().sessionId != sessionId) continue;
    std::optional<std::size_t> best;
    qint64 bestDiff = 0;
    // Scans every point because they are sorted by x, and by time of day a session running past
    // midnight is not in time order. On a tie the earlier point stays.
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!points[i].originalTimestamp) continue;
      const qint64 diff = std::llabs(points[i].originalTimestamp->microseconds() - time.microseconds());
      if (!best || diff < bestDiff) {
        best = i;
        bestDiff = diff;
      }
    }
    // A distance of exactly 10 s is already too far. If the nearest point has no value the whole
    // series is passed over, not just that point.
    if (!best || bestDiff >= kLimitUs || !points[*best].value) continue;
    return TrackballTarget{s, *best};
  }
  return std::nullopt;
}

QString formatElapsed(qint64 seconds) {
  const qint64 h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
  return QStringLiteral("%1:%2:%3")
      .arg(h, 2, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(s, 2, 10, QLatin1Char('0'));
}

QString formatPaceValue(double value) {
  // Pace samples are decimal minutes per kilometre; shown as minutes and seconds.
  if (!std::isfinite(value) || value < 0) return QString::number(value, 'f', 1);
  // Rounding to whole seconds before splitting carries into the minutes: 5.999 gives 359.94, then
  // 360, shown as "06:00" and not "05:60".
  const qint64 total = std::llround(value * 60.0);
  return QStringLiteral("%1:%2").arg(total / 60, 2, 10, QLatin1Char('0')).arg(total % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace vadavuv::training::multi_session
