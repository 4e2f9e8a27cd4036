/*
 * Gathers the nights chosen for the workbench from the four provider tables into one common form
 * and can flatten such a night into a map with prefixed keys. Loading first asks the analytical
 * store for all samples at once, then reads each table's rows, joins them with their samples in
 * the provider's mapper and copies the result. Sample series are held by shared pointer in a cache
 * by name, and the map hands on the cached values.
 */
#include "features/explorer/sleep/sleep_workbench_data.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "features/sleep/model/sleep_mappers.h"
#include "vadavuv_logger/log_manager.h"

#include <memory>

namespace vadavuv::explorer {

using sleep::SleepMapValue;

// Copies the plain values and wraps each series that has samples. An empty series gets no cache
// entry, so toMapDomainPrefixed() leaves its key out altogether.
SleepWorkbenchData SleepWorkbenchData::fromSleep(const sleep::Sleep& s) {
  SleepWorkbenchData d;
  d.id = s.id;
  d.integration = s.integration;
  d.providerKey = s.providerKey();
  d.providerLabel = s.providerLabel();
  d.type = s.type;
  d.date = s.date;
  d.startTime = s.startTime;
  d.endTime = s.endTime;
  d.duration = s.duration;
  d.hrAverage = s.hrAvg;
  d.hrvAverage = s.hrvAvg;
  d.breathingAverage = s.breathingAvg;
  d.sleepScore = s.sleepScore;
  d.readinessScore = s.readinessScore;
  d.remSleepDuration = s.remDuration;
  d.deepSleepDuration = s.deepSleepDuration;
  d.lightSleepDuration = s.lightSleepDuration;
  d.awakeDuration = s.awakeDuration;
  if (!s.hrSamples.empty()) d.cacheSamples(QStringLiteral("hr"), std::make_shared<const sleep::IntSleepSeries>(s.hrSamples));
  if (!s.hrvSamples.empty())
    d.cacheSamples(QStringLiteral("hrv"), std::make_shared<const sleep::IntSleepSeries>(s.hrvSamples));
  if (!s.breathingSamples.empty())
    d.cacheSamples(QStringLiteral("breathing"), std::make_shared<const sleep::RealSleepSeries>(s.breathingSamples));
  if (!s.hypnogram.empty())
    d.cacheSamples(QStringLiteral("hypnogram"), std::make_shared<const sleep::Hypnogram>(s.hypnogram));
  return d;
}

// A second series under the same key replaces the first. The map export looks only for "hr",
// "hrv", "breathing" and "hypnogram".
void SleepWorkbenchData::cacheSamples(const QString& key, SleepMapValue series) { sampleCache[key] = std::move(series); }

// Keys other than "domainType" start with the integration: for "abc" the id is stored under
// "abc.sleep.id". A missing time or optional number keeps its key with an empty value, whereas a
// missing series has no key.
sleep::SleepSessionMap SleepWorkbenchData::toMapDomainPrefixed() const {
  const QString p = integration + QStringLiteral(".sleep.");
  const auto ms = [](const QDateTime& t) -> SleepMapValue {
    // An invalid date becomes an empty value, so that it cannot be taken for a real time in
    // milliseconds.
    if (!t.isValid()) return std::monostate{};
    return t.toMSecsSinceEpoch();
  };
  const auto optInt = [](const std::optional<qint64>& v) -> SleepMapValue {
    if (!v) return std::monostate{};
    return *v;
  };
  sleep::SleepSessionMap m;
  // Room for 19 plain entries and up to 4 series.
  m.reserve(23);
  m.emplace_back(QStringLiteral("domainType"), QStringLiteral("sleep"));
  m.emplace_back(p + QStringLiteral("id"), id);
  m.emplace_back(p + QStringLiteral("integration"), integration);
  m.emplace_back(p + QStringLiteral("provider_key"), providerKey);
  m.emplace_back(p + QStringLiteral("provider_label"), providerLabel);
  m.emplace_back(p + QStringLiteral("type"), type);
  m.emplace_back(p + QStringLiteral("date"), ms(date));
  m.emplace_back(p + QStringLiteral("start_time"), ms(startTime));
  m.emplace_back(p + QStringLiteral("end_time"), ms(endTime));
  m.emplace_back(p + QStringLiteral("duration"), duration);
  m.emplace_back(p + QStringLiteral("hr_average"), hrAverage);
  m.emplace_back(p + QStringLiteral("hrv_average"), hrvAverage);
  m.emplace_back(p + QStringLiteral("breathing_average"),
                 breathingAverage ? SleepMapValue(*breathingAverage) : SleepMapValue(std::monostate{}));
  m.emplace_back(p + QStringLiteral("sleep_score"), optInt(sleepScore));
  m.emplace_back(p + QStringLiteral("readiness_score"), optInt(readinessScore));
  m.emplace_back(p + QStringLiteral("rem_sleep_duration"), optInt(remSleepDuration));
  m.emplace_back(p + QStringLiteral("deep_sleep_duration"), optInt(deepSleepDuration));
  m.emplace_back(p + QStringLiteral("light_sleep_duration"), optInt(lightSleepDuration));
  m.emplace_back(p + QStringLiteral("awake_duration"), optInt(awakeDuration));
  // Cache name on the left, map name on the right; only the hypnogram uses the same word for both.
  const std::pair<const char*, const char*> series[] = {
      {"hr", "hr_samples"}, {"hrv", "hrv_samples"}, {"breathing", "breathing_samples"}, {"hypnogram", "hypnogram"}};
  for (const auto& [cacheKey, mapKey] : series) {
    auto it = sampleCache.find(QString::fromLatin1(cacheKey));
    if (it != sampleCache.end()) m.emplace_back(p + QString::fromLatin1(mapKey), it->second);
  }
  return m;
}

// The result is grouped by provider in the order of the queries below, not in the order of the
// ids, and an id without a row adds nothing. Callers that need the order asked for have to match
// by id.
std::vector<SleepWorkbenchData> getSleepForWorkbench(db::Database& database, duck::DuckDBService* analytical,
                                                     const QStringList& ids) {
  std::vector<SleepWorkbenchData> out;
  // Past this point the id list given to the queries has at least one entry.
  if (ids.isEmpty()) return out;
  QStringList polarDates;
  // A Polar id is a date with a suffix: "2024-03-05-polar" loses its last 6 characters and leaves
  // "2024-03-05".
  for (const QString& id : ids)
    if (id.endsWith(QLatin1String("-polar"))) polarDates << id.chopped(6);
  // The store files a Polar night's samples under its date, every other night under its id.
  QHash<QString, duck::SleepSamplesData> samples;
  // Without a ready store the hash stays empty, and the nights are still built from their rows.
  if (analytical && analytical->isInitialized()) {
    QStringList keys;
    for (const QString& id : ids)
      if (!id.endsWith(QLatin1String("-polar"))) keys << id;
    keys << polarDates;
    try {
      samples = duck::getMultipleSleepSamplesFromDuckDB(*analytical, keys);
    } catch (const std::exception& e) {
      // A failed sample fetch costs only the samples. The table queries below stand outside this
      // try, so their exceptions reach the caller.
      getLogger().warning(QStringLiteral("Failed to fetch DuckDB sleep samples for workbench"), QString::fromUtf8(e.what()));
      samples.clear();
    }
  }
  // The pointer returned leads into the samples hash, which must not change while the mappers use
  // it.
  const auto samplesOf = [&](const QString& key) -> const duck::SleepSamplesData* {
    // The store answers an empty entry for a key it holds nothing under: that is no samples, and
    // the row's own series (an Apple Health night's hypnogram) stand in.
    auto it = samples.constFind(key);
    return it == samples.constEnd() || it->isEmpty() ? nullptr : &it.value();
  };
  db::SqlArgs idArgs;
  for (const QString& id : ids) idArgs.push_back(id);
  for (const auto& row : database.from<sleep::OuraSleep>().whereIn(QStringLiteral("id"), idArgs).get())
    out.push_back(SleepWorkbenchData::fromSleep(sleep::sleepFromOura(row, samplesOf(row.id))));
  // Polar rows are found by date, and the same date is the key to their samples. With no Polar
  // night asked for, the query is skipped.
  if (!polarDates.isEmpty()) {
    db::SqlArgs dateArgs;
    for (const QString& d : polarDates) dateArgs.push_back(d);
    for (const auto& row : database.from<sleep::PolarSleep>().whereIn(QStringLiteral("date"), dateArgs).get())
      out.push_back(SleepWorkbenchData::fromSleep(sleep::sleepFromPolar(row, samplesOf(row.date))));
  }
  for (const auto& row : database.from<sleep::GarminSleep>().whereIn(QStringLiteral("summary_id"), idArgs).get())
    out.push_back(SleepWorkbenchData::fromSleep(sleep::sleepFromGarmin(row, samplesOf(row.summaryId))));
  for (const auto& row : database.from<sleep::AppleHealthSleep>().whereIn(QStringLiteral("id"), idArgs).get()) {
    const auto* stored = samplesOf(row.id);
    // Without stored samples the mapper derives them from the row.
    out.push_back(SleepWorkbenchData::fromSleep(sleep::sleepFromAppleHealth(row, stored, stored == nullptr)));
  }
  return out;
}

}  // namespace vadavuv::explorer
