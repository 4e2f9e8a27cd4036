/*
 * Turns timed sleep points into one record per source and night. processSleepData() has the points
 * grouped by source key, sorted by start and split at long gaps, then builds a record from each
 * session. That takes two passes: the first finds out whether there is stage data and when sleep
 * begins, the second adds up minutes and fills the hypnogram. The passes cannot be merged, because
 * in-bed time counts as sleep only if the whole session has no stage data.
 */
#include "features/sleep/sync/apple_health_sleep_processor.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

#include "data/health/health_data_point.h"
#include "utils/unity_id.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::sleep {

namespace {
namespace VADAVUV_UNITY_ID {

const QString kLogTag = QStringLiteral("AppleHealthSleepProcessor");

enum class Category { asleep, awakeInBed, awake, deep, inBed, light, outOfBed, rem, session, unknown, other };

// The match is exact. A name outside the table becomes `other`, which is logged and adds no
// minutes, unlike `unknown`, which counts as unrecognized sleep.
Category categoryOf(const QString& type) {
  static const std::map<QString, Category> names = {
      {QStringLiteral("SLEEP_ASLEEP"), Category::asleep},       {QStringLiteral("SLEEP_AWAKE_IN_BED"), Category::awakeInBed},
      {QStringLiteral("SLEEP_AWAKE"), Category::awake},         {QStringLiteral("SLEEP_DEEP"), Category::deep},
      {QStringLiteral("SLEEP_IN_BED"), Category::inBed},        {QStringLiteral("SLEEP_LIGHT"), Category::light},
      {QStringLiteral("SLEEP_OUT_OF_BED"), Category::outOfBed}, {QStringLiteral("SLEEP_REM"), Category::rem},
      {QStringLiteral("SLEEP_SESSION"), Category::session},     {QStringLiteral("SLEEP_UNKNOWN"), Category::unknown}};
  const auto it = names.find(type);
  return it == names.end() ? Category::other : it->second;
}

bool isAsleep(Category c) { return c == Category::rem || c == Category::deep || c == Category::light || c == Category::asleep; }

// Cuts to whole minutes, so 10 min 59 s gives 10. Each point is cut separately, so a sum of points
// can fall below the minutes of their whole span.
qint64 minutesBetween(const QDateTime& from, const QDateTime& to) { return from.msecsTo(to) / 60'000; }

QString iso(const QDateTime& t) { return t.toString(Qt::ISODateWithMs); }

// Marks the start, every fifth minute and the end: 23:00 to 23:12 gives entries at 23:00, 23:05,
// 23:10 and 23:12. A following point that starts at 23:12 overwrites that last entry with its own
// phase.
void addToHypnogram(Json& hypnogram, const HealthDataPoint& point, const char* phase) {
  hypnogram[iso(point.dateFrom).toStdString()] = phase;
  // Ten days of steps at most: a point with a broken end cannot grow the map without bound.
  int steps = 0;
  for (QDateTime t = point.dateFrom.addSecs(300); t < point.dateTo && steps < 2880; t = t.addSecs(300), ++steps) {
    hypnogram[iso(t).toStdString()] = phase;
  }
  if (point.dateTo > point.dateFrom) hypnogram[iso(point.dateTo).toStdString()] = phase;
}

// The session must be sorted and not empty, as its first and last points give the date range.
Json healthData(const std::vector<HealthDataPoint>& session, qint64 awakeInBed, qint64 outOfBed) {
  Json sources = Json::array();
  std::vector<std::tuple<QString, QString, QString>> seen;
  for (const auto& p : session) {
    // One session can still mix names or recording methods, because the grouping key uses just one
    // of the source fields.
    const auto key = std::make_tuple(p.sourceDeviceId, p.sourceName, p.recordingMethod);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    sources.push_back(Json{{"device_id", p.sourceDeviceId.toStdString()},
                           {"source_name", p.sourceName.toStdString()},
                           {"recording_method", p.recordingMethod.toStdString()}});
  }
  Json j = Json::object();
  j["source"] = "apple_health";
  j["data_points_count"] = session.size();
  j["date_range"] = Json{{"start", iso(session.front().dateFrom).toStdString()}, {"end", iso(session.back().dateTo).toStdString()}};
  j["unique_sources"] = sources;
  j["awake_in_bed_duration_minutes"] = awakeInBed;
  j["out_of_bed_duration_minutes"] = outOfBed;
  return j;
}

// Leaves a duration unset instead of storing 0.
std::optional<qint64> atLeastOne(qint64 minutes) { return minutes >= 1 ? std::optional<qint64>(minutes) : std::nullopt; }

// One night's points as its record.
AppleHealthSleepsCompanion sessionRecord(std::vector<HealthDataPoint> session) {
  // Sorting makes front() the earliest point, which the latency and the fallback start rely on;
  // points with equal starts keep their order.
  std::stable_sort(session.begin(), session.end(),
                   [](const HealthDataPoint& a, const HealthDataPoint& b) { return a.dateFrom < b.dateFrom; });
  const HealthDataPoint& first = session.front();
  const QString sourceKey = AppleHealthSleepProcessor::sleepSourceKey(first);
  bool hasStageData = false;
  bool hasInBed = false;
  std::optional<QDateTime> asleepStart;
  for (const auto& p : session) {
    const Category c = categoryOf(p.type);
    // Everything but in-bed and awake points counts as stage data, even a plain "asleep" or an
    // unlisted type.
    if (c != Category::inBed && c != Category::awake) hasStageData = true;
    if (c == Category::inBed) hasInBed = true;
    if (!asleepStart && isAsleep(c)) asleepStart = p.dateFrom;
  }
  const QDateTime sleepStart = asleepStart.value_or(first.dateFrom);
  const QDateTime sessionEnd = session.back().dateTo;

  qint64 rem = 0, deep = 0, light = 0, awake = 0, unrecognized = 0, awakeInBed = 0, outOfBed = 0, inBedSum = 0;
  Json hypnogram = Json::object();
  for (const auto& p : session) {
    const qint64 m = minutesBetween(p.dateFrom, p.dateTo);
    switch (categoryOf(p.type)) {
      case Category::asleep:
      // Sleep without a known stage counts towards the total but gets no hypnogram entry.
      case Category::unknown: unrecognized += m; break;
      case Category::awakeInBed:
        awake += m;
        awakeInBed += m;
        addToHypnogram(hypnogram, p, "awake");
        break;
      case Category::awake:
        awake += m;
        addToHypnogram(hypnogram, p, "awake");
        break;
      case Category::deep:
        deep += m;
        addToHypnogram(hypnogram, p, "deep");
        break;
      case Category::inBed:
        inBedSum += m;
        // With in-bed points alone, 23:00 to 06:30 becomes 450 minutes of light sleep. Beside
        // stage data the same span would count the night twice.
        if (!hasStageData) {
          light += m;
          addToHypnogram(hypnogram, p, "light");
        }
        break;
      case Category::light:
        light += m;
        addToHypnogram(hypnogram, p, "light");
        break;
      case Category::outOfBed: outOfBed += m; break;
      case Category::rem:
        rem += m;
        addToHypnogram(hypnogram, p, "rem");
        break;
      case Category::session:
        getLogger().debug(kLogTag + QStringLiteral(": Found SLEEP_SESSION entry for source: %1, duration: %2min").arg(p.sourceId).arg(m));
        break;
      case Category::other:
        getLogger().warning(kLogTag + QStringLiteral(": Unhandled sleep data type: %1 for source: %2").arg(p.type, p.sourceId));
        break;
    }
  }
  std::optional<qint64> latency;
  // First point at 23:00 and first sleep at 23:20 give a latency of 20 minutes.
  if (hasStageData && asleepStart) latency = std::max<qint64>(0, minutesBetween(first.dateFrom, sleepStart));
  const qint64 total = deep + rem + light + unrecognized;
  const qint64 dateRangeMinutes = minutesBetween(sleepStart, sessionEnd);
  qint64 timeInBed = dateRangeMinutes;
  if (!hasStageData && hasInBed) {
    // The sum leaves out gaps inside the session: in bed 23:00 to 01:00 and 02:00 to 06:00 is 360
    // minutes, while the range is 420.
    timeInBed = inBedSum;
    getLogger().debug(kLogTag + QStringLiteral(": Adjusted timeInBed for %1: dateRange=%2 min, sumOfEntries=%3 min")
                                    .arg(sourceKey)
                                    .arg(dateRangeMinutes)
                                    .arg(inBedSum));
  }

  AppleHealthSleepsCompanion c;
  // Built from the source and the session's bounds, so the same session gets the same id again,
  // and a moved bound gives a new one.
  c.id = QStringLiteral("apple_health_%1_%2_%3").arg(sourceKey).arg(sleepStart.toMSecsSinceEpoch()).arg(sessionEnd.toMSecsSinceEpoch());
  c.bedtimeStart = sleepStart;
  c.bedtimeEnd = sessionEnd;
  // The night belongs to the local day it ends on: from the 4th at 23:00 to the 5th at 06:30 is
  // the 5th.
  c.day = sessionEnd.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
  c.totalSleepDuration = total;
  if (auto v = atLeastOne(rem)) c.remSleepDuration = *v;
  if (auto v = atLeastOne(deep)) c.deepSleepDuration = *v;
  if (auto v = atLeastOne(light)) c.lightSleepDuration = *v;
  if (auto v = atLeastOne(awake)) c.awakeDuration = *v;
  if (auto v = atLeastOne(unrecognized)) c.unrecognizedSleepDuration = *v;
  c.timeInBed = timeInBed;
  // Guards against dividing by zero; 420 minutes asleep out of 450 give about 93.3.
  c.sleepEfficiency = timeInBed >= 1 ? static_cast<double>(total) / static_cast<double>(timeInBed) * 100.0 : 0.0;
  if (latency) c.latency = *latency;
  if (total >= 1) {
    // Awake time is part of the base: 90 REM, 60 deep, 210 light and 40 awake make 400, so 22.5,
    // 15, 52.5 and 10 percent. Unrecognized sleep is in the base without a share of its own, so
    // the four can add up to less than 100.
    const double base = static_cast<double>(total + awake);
    c.remSleepPercentage = static_cast<double>(rem) / base * 100.0;
    c.deepSleepPercentage = static_cast<double>(deep) / base * 100.0;
    c.lightSleepPercentage = static_cast<double>(light) / base * 100.0;
    c.awakePercentage = static_cast<double>(awake) / base * 100.0;
  }
  if (!hypnogram.empty()) c.hypnogramJson = encodeAppleHealthJsonSafely(hypnogram);
  c.healthDataJson = encodeAppleHealthJsonSafely(healthData(session, awakeInBed, outOfBed));
  c.sourceDeviceId = first.sourceDeviceId;
  c.sourceName = first.sourceName;
  c.recordingMethod = first.recordingMethod;
  getLogger().debug(
      kLogTag +
      QStringLiteral(": Created sleep session for %1 (source: %2) with %3min total sleep").arg(c.day.value(), first.sourceId).arg(total));
  return c;
}

}  // namespace VADAVUV_UNITY_ID
}  // namespace

QString encodeAppleHealthJsonSafely(const Json& value) { return health::AppleHealthDataProcessor::encodeJsonSafely(value); }

QString AppleHealthSleepProcessor::sleepSourceKey(const HealthDataPoint& point) {
  static const QRegularExpression disallowed(QStringLiteral("[^A-Za-z0-9_-]+"));
  // Trimming only tests for blank text; the untrimmed value is used, so "My Watch (2)" becomes
  // "My_Watch_2_".
  QString key = !point.sourceDeviceId.trimmed().isEmpty() ? point.sourceDeviceId
                : !point.sourceName.trimmed().isEmpty()   ? point.sourceName
                                                          : point.sourceId;
  return key.replace(disallowed, QStringLiteral("_"));
}

std::vector<std::vector<HealthDataPoint>> AppleHealthSleepProcessor::consolidateSleepDataPoints(
    const std::vector<HealthDataPoint>& points) {
  // The map iterates by key, so the order of first appearance is kept separately.
  std::vector<QString> order;
  std::map<QString, std::vector<HealthDataPoint>> groups;
  for (const auto& p : points) {
    const QString key = sleepSourceKey(p);
    if (!groups.count(key)) order.push_back(key);
    groups[key].push_back(p);
  }
  std::vector<std::vector<HealthDataPoint>> sessions;
  for (const QString& key : order) {
    auto& group = groups[key];
    std::stable_sort(group.begin(), group.end(),
                     [](const HealthDataPoint& a, const HealthDataPoint& b) { return a.dateFrom < b.dateFrom; });
    // The gap test compares neighbours and needs the sort above. After an end at 01:00, a start at
    // 03:00 exactly still joins; 03:01 opens a new session.
    std::vector<HealthDataPoint> current;
    for (const auto& p : group) {
      // More than two hours after the point last added starts a new night; overlaps join.
      if (!current.empty() && current.back().dateTo.msecsTo(p.dateFrom) > 7'200'000) {
        sessions.push_back(std::move(current));
        // A moved-from vector has no guaranteed content, so it is cleared before reuse.
        current.clear();
      }
      current.push_back(p);
    }
    // The source's last session has no later gap to close it.
    if (!current.empty()) sessions.push_back(std::move(current));
  }
  return sessions;
}

std::vector<AppleHealthSleepsCompanion> AppleHealthSleepProcessor::processSleepData(
    const std::vector<HealthDataPoint>& points) {
  getLogger().debug(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Processing %1 sleep data points").arg(points.size()));
  const auto sessions = consolidateSleepDataPoints(points);
  getLogger().debug(VADAVUV_UNITY_ID::kLogTag +
                    QStringLiteral(": Consolidated %1 points into %2 sessions").arg(points.size()).arg(sessions.size()));
  std::vector<AppleHealthSleepsCompanion> records;
  for (const auto& session : sessions) {
    // sessionRecord() reads the first and last points, so it needs at least one.
    if (!session.empty()) records.push_back(VADAVUV_UNITY_ID::sessionRecord(session));
  }
  return records;
}

}  // namespace vadavuv::sleep
