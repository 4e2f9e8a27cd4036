#include "integrations/apple_health/usecases/sync_apple_health_daily_usecases.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "data/duckdb/sleep/sleep_samples.h"
#include "data/table/database.h"
#include "features/activity/integrations/apple_health/apple_health_activity_processor.h"
#include "features/devices/device_service.h"
#include "features/sensing/integrations/apple_health/apple_health_vitals_processor.h"
#include "features/sleep/sync/apple_health_sleep_processor.h"
#include "utils/numbers.h"
#include "utils/unity_id.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {
namespace VADAVUV_UNITY_ID {

// Writes the rows `size` at a time in one transaction each; a failed batch is written again row
// by row (an upsert on the id), skipping the rows that still fail. `saved` hears of each row
// written. Returns the rows written.
template <class Row, class WriteBatch, class OnSaved>
int saveInBatches(db::Database& database, const std::vector<Row>& rows, std::size_t size, WriteBatch writeBatch,
                  const QString& batchFailure, const QString& rowFailure, OnSaved saved) {
  int count = 0;
  for (std::size_t at = 0; at < rows.size(); at += size) {
    const std::vector<Row> batch(rows.begin() + static_cast<std::ptrdiff_t>(at),
                                 rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), at + size)));
    try {
      writeBatch(batch);
      for (const Row& row : batch) saved(row);
      count += static_cast<int>(batch.size());
      continue;
    } catch (const std::exception& e) { getLogger().error(batchFailure, errorText(e)); }
    for (const Row& row : batch) {
      try {
        database.upsert(row, {QStringLiteral("id")});
        saved(row);
        ++count;
      } catch (const std::exception& e) { getLogger().error(rowFailure, errorText(e)); }
    }
  }
  return count;
}

// The writer tuned for one long save and put back after it. A chunk of minute vitals (40,000
// rows) adds to pages all over the table's id index, and every batch is a savepoint: in SQLite's
// defaults (a 2 MB page cache, savepoint journals spilled to a temporary file past 64 KB) nearly
// every row costs writes to disk before the commit. In memory they cost a few MB.
class WriterTuning {
 public:
  // Outside any transaction: the place of temporary data cannot change within one.
  WriterTuning(db::Database& database, qint64 cacheKib) : database_(database) {
    try {
      qint64 cache = 0, temp = 0;
      // Read within a transaction, so that the statements reach the writer.
      database_.transaction([&] {
        cache = pragma(QStringLiteral("cache_size"));
        temp = pragma(QStringLiteral("temp_store"));
      });
      if (cache < 0 && -cache < cacheKib) {
        database_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-cacheKib));
        cache_ = cache;
      }
      if (temp != 2) {
        database_.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        temp_ = temp;
      }
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Apple Health: the database could not be tuned for the save"), errorText(e));
    }
  }
  ~WriterTuning() {
    try {
      if (temp_) database_.execute(QStringLiteral("PRAGMA temp_store = %1").arg(*temp_));
      if (cache_) database_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(*cache_));
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Apple Health: the database's tuning could not be put back after the save"), errorText(e));
    }
  }
  WriterTuning(const WriterTuning&) = delete;
  WriterTuning& operator=(const WriterTuning&) = delete;

 private:
  qint64 pragma(const QString& name) {
    const auto rows = database_.select(QStringLiteral("PRAGMA ") + name);
    if (rows.empty() || rows.front().values().empty()) throw std::runtime_error("no value of PRAGMA " + name.toStdString());
    return db::Integer::fromSql(rows.front().values().front());
  }

  db::Database& database_;
  std::optional<qint64> cache_, temp_;
};

// saveInBatches inside one transaction: each batch (and each row after a failed batch) is a
// savepoint of its own, so a failed batch still costs only its own rows, and the disk sync of a
// commit is paid once per call instead of once per batch. A commit that fails stores nothing.
// `cacheKib`: the writer's page cache for the save, its savepoints' journals kept in memory
// (0 leaves the writer as it is).
template <class Row, class WriteBatch>
int saveInBatchesOneCommit(db::Database& database, const std::vector<Row>& rows, std::size_t size, WriteBatch writeBatch,
                           const QString& batchFailure, const QString& rowFailure, qint64 cacheKib = 0) {
  int count = 0;
  std::optional<WriterTuning> tuning;
  if (cacheKib > 0) tuning.emplace(database, cacheKib);
  try {
    database.transaction([&] { count = saveInBatches(database, rows, size, writeBatch, batchFailure, rowFailure, [](const Row&) {}); });
  } catch (const std::exception& e) {
    getLogger().error(batchFailure, errorText(e));
    return 0;
  }
  return count;
}

// The first element of a JSON list text, else "unknown".
QString firstSourceDevice(const QString& sourceDevices) {
  const Json list = Json::parse(sourceDevices.toStdString(), nullptr, false);
  if (!list.is_array() || list.empty()) return QStringLiteral("unknown");
  const Json& first = list.front();
  return first.is_string() ? QString::fromStdString(first.get<std::string>()) : QString::fromStdString(first.dump());
}

// One look-up per (source device, source name) within one call.
class DeviceCache {
 public:
  explicit DeviceCache(devices::DeviceService& service) : service_(service) {}
  qint64 get(const QString& sourceDeviceId, const QString& sourceName) {
    const QString key = sourceName + QLatin1Char('|') + sourceDeviceId;
    auto it = ids_.constFind(key);
    if (it == ids_.constEnd()) it = ids_.insert(key, service_.getOrCreateAppleHealthDevice(sourceDeviceId, sourceName));
    return *it;
  }

 private:
  devices::DeviceService& service_;
  QHash<QString, qint64> ids_;
};

// Rounded; a value past any reading (where llround gives no number) is refused, never wrapped.
qint64 rounded(double v) {
  const auto whole = importedWhole(std::round(v));
  if (!whole) throw std::invalid_argument("a Health value is outside the range of its field");
  return *whole;
}

// The page cache a chunk's vitals are written with: a year's id index and the chunk's new pages.
constexpr qint64 kVitalsCacheKib = 64 * 1024;

// Counts what one step call could not save when it ends: the rows it meant to write less those
// written, or its data as one record when it failed before its rows were known.
class Unsaved {
 public:
  explicit Unsaved(AppleHealthFailedSaves* tally) : tally_(tally) {}
  ~Unsaved() {
    if (!tally_) return;
    if (expected_ < 0) {
      tally_->add(failedEarly_ ? 1 : 0);
    } else {
      tally_->add(expected_ - written_ + samplesFailed_);
    }
  }
  Unsaved(const Unsaved&) = delete;
  Unsaved& operator=(const Unsaved&) = delete;

  void expect(std::size_t rows) { expected_ = static_cast<int>(rows); }
  void written(int rows) { written_ = rows; }
  void samplesFailed() { ++samplesFailed_; }
  // The step stopped before its rows were known.
  void failedEarly() { failedEarly_ = true; }

 private:
  AppleHealthFailedSaves* tally_;
  int expected_ = -1;
  int written_ = 0;
  int samplesFailed_ = 0;
  bool failedEarly_ = false;
};

}  // namespace VADAVUV_UNITY_ID
}  // namespace

AppleHealthSaveResult SyncAppleHealthActivityUseCase::call(const SyncAppleHealthActivityParams& params) {
  VADAVUV_UNITY_ID::Unsaved unsaved(failedSaves_);
  try {
    if (params.dataPoints.empty()) return Success{0};
    auto rows = activity::AppleHealthActivityProcessor::processActivityData(params.dataPoints);
    if (rows.empty()) return Success{0};
    unsaved.expect(rows.size());
    VADAVUV_UNITY_ID::DeviceCache devices(params.deviceService);
    for (auto& row : rows) {
      if (!row.sourceName.hasValue()) continue;
      row.deviceId = devices.get(VADAVUV_UNITY_ID::firstSourceDevice(row.sourceDevices.value()), row.sourceName.value());
    }
    const int count = VADAVUV_UNITY_ID::saveInBatchesOneCommit(
        database_, rows, 25,
        [this](const auto& batch) {
          database_.transaction([&] {
            for (const auto& row : batch) database_.insert(row, db::InsertMode::orReplace);
          });
        },
        QStringLiteral("SyncAppleHealthActivityUseCase: Failed to save activities batch"),
        QStringLiteral("SyncAppleHealthActivityUseCase: Failed to save individual activity record"));
    unsaved.written(count);
    getLogger().info(QStringLiteral("SyncAppleHealthActivityUseCase: Successfully saved %1 activity records").arg(count));
    return Success{count};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("SyncAppleHealthActivityUseCase: Failed to process activity data"), errorText(e));
    unsaved.failedEarly();
    return Failure{databaseSaveFailure(QStringLiteral("Failed to process activity data: ") + errorText(e))};
  }
}

AppleHealthSaveResult SyncAppleHealthVitalsUseCase::call(const SyncAppleHealthVitalsParams& params) {
  VADAVUV_UNITY_ID::Unsaved unsaved(failedSaves_);
  try {
    if (params.dataPoints.empty()) return Success{0};
    auto rows = sensing::AppleHealthVitalsProcessor::processVitalsData(params.dataPoints);
    if (rows.empty()) return Success{0};
    unsaved.expect(rows.size());
    VADAVUV_UNITY_ID::DeviceCache devices(params.deviceService);
    for (auto& row : rows) {
      if (row.sourceName.value().isEmpty()) continue;
      row.deviceId = devices.get(row.sourceDeviceId.value(), row.sourceName.value());
    }
    const int count = VADAVUV_UNITY_ID::saveInBatchesOneCommit(
        database_, rows, 50, sensing::batchSaveAppleHealthVitalsToDb(database_),
        QStringLiteral("SyncAppleHealthVitalsUseCase: Failed to save vitals batch"),
        QStringLiteral("SyncAppleHealthVitalsUseCase: Failed to save individual vital record"), VADAVUV_UNITY_ID::kVitalsCacheKib);
    unsaved.written(count);
    getLogger().info(QStringLiteral("SyncAppleHealthVitalsUseCase: Successfully saved %1 vitals records").arg(count));
    return Success{count};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("SyncAppleHealthVitalsUseCase: Failed to process vitals data"), errorText(e));
    unsaved.failedEarly();
    return Failure{databaseSaveFailure(QStringLiteral("Failed to process vitals data: ") + errorText(e))};
  }
}

// ---- sleep ----

namespace {
namespace VADAVUV_UNITY_ID {

struct SleepAggregates {
  std::optional<qint64> hrAvg, hrMin, hrMax, hrvAvg, hrvMin, hrvMax;
  std::optional<double> breathingAvg, breathingMin, breathingMax;
};

enum class VitalKind { none, heartRate, hrv, breathing };

VitalKind vitalKindOf(const QString& dataType) {
  if (dataType == QLatin1String("heart_rate")) return VitalKind::heartRate;
  if (dataType == QLatin1String("hrv_sdnn") || dataType == QLatin1String("heart_rate_variability_sdnn")) {
    return VitalKind::hrv;
  }
  if (dataType == QLatin1String("respiratory_rate")) return VitalKind::breathing;
  return VitalKind::none;
}

// The vitals of a chunk's nights with their instants and kinds read once: a local time's epoch
// is a zone look-up, and every night looks at every vital of the span.
class TimedVitals {
 public:
  explicit TimedVitals(const std::vector<sensing::AppleHealthVital>& vitals) : vitals_(vitals) {
    ms_.reserve(vitals.size());
    kinds_.reserve(vitals.size());
    for (const auto& v : vitals) {
      ms_.push_back(v.timestamp.toMSecsSinceEpoch());
      kinds_.push_back(vitalKindOf(v.dataType));
    }
  }
  // f(vital, kind) for each vital from 5 minutes before the bedtime to 5 minutes after it.
  template <class F>
  void forEachInSleepWindow(const sleep::AppleHealthSleepsCompanion& row, F f) const {
    const qint64 from = row.bedtimeStart.value().toMSecsSinceEpoch() - 300'000;
    const qint64 to = row.bedtimeEnd.value().toMSecsSinceEpoch() + 300'000;
    for (std::size_t i = 0; i < vitals_.size(); ++i) {
      if (ms_[i] > from && ms_[i] < to && kinds_[i] != VitalKind::none) f(vitals_[i], kinds_[i]);
    }
  }

 private:
  const std::vector<sensing::AppleHealthVital>& vitals_;
  std::vector<qint64> ms_;
  std::vector<VitalKind> kinds_;
};

// The stored vitals of a span as getAppleHealthVitalsForRange reads them (the same rows, in the
// same order), with only the time, kind and value a night looks at: a chunk's nights span some
// 40,000 minute heart rates, read again for every chunk.
std::vector<sensing::AppleHealthVital> sleepSpanVitals(db::Database& database, const QDateTime& start, const QDateTime& end) {
  const auto rows = database.select(
      QStringLiteral("SELECT timestamp, data_type, value FROM apple_health_vitals WHERE timestamp BETWEEN ? AND ? "
                     "ORDER BY timestamp ASC"),
      {db::DateTime::toSql(start), db::DateTime::toSql(end.addSecs(86'400))});
  std::vector<sensing::AppleHealthVital> out;
  out.reserve(rows.size());
  for (const auto& row : rows) {
    const auto& v = row.values();
    sensing::AppleHealthVital vital;
    vital.timestamp = db::DateTime::fromSql(v[0]);
    vital.dataType = db::Text::fromSql(v[1]);
    vital.value = db::Real::fromSql(v[2]);
    out.push_back(std::move(vital));
  }
  return out;
}

SleepAggregates aggregatesForSleep(const sleep::AppleHealthSleepsCompanion& row, const TimedVitals& vitals) {
  std::vector<double> hr, hrv, breathing;
  vitals.forEachInSleepWindow(row, [&](const sensing::AppleHealthVital& v, VitalKind kind) {
    switch (kind) {
      case VitalKind::heartRate: hr.push_back(v.value); break;
      case VitalKind::hrv: hrv.push_back(v.value); break;
      case VitalKind::breathing: breathing.push_back(v.value); break;
      case VitalKind::none: break;
    }
  });
  SleepAggregates a;
  if (auto s = sensing::calculateDailyVitalStats(hr)) {
    a.hrAvg = rounded(s->average), a.hrMin = rounded(s->min), a.hrMax = rounded(s->max);
  }
  if (auto s = sensing::calculateDailyVitalStats(hrv)) {
    a.hrvAvg = rounded(s->average), a.hrvMin = rounded(s->min), a.hrvMax = rounded(s->max);
  }
  if (auto s = sensing::calculateDailyVitalStats(breathing)) {
    a.breathingAvg = s->average, a.breathingMin = s->min, a.breathingMax = s->max;
  }
  return a;
}

std::vector<duck::PhaseSample> parseHypnogram(const std::optional<QString>& json) {
  std::vector<duck::PhaseSample> samples;
  if (!json || json->isEmpty()) return samples;
  const Json map = Json::parse(json->toStdString(), nullptr, false);
  if (!map.is_object()) {
    getLogger().debug(QStringLiteral("SyncAppleHealthSleepUseCase: Failed to parse hypnogram JSON: not an object"));
    return samples;
  }
  static const std::pair<const char*, duck::SleepPhase> stages[] = {{"rem", duck::SleepPhase::rem},
                                                                    {"deep", duck::SleepPhase::deep},
                                                                    {"light", duck::SleepPhase::light},
                                                                    {"awake", duck::SleepPhase::awake}};
  for (const auto& [key, value] : map.items()) {
    const QDateTime t = QDateTime::fromString(QString::fromStdString(key), Qt::ISODateWithMs);
    if (!t.isValid()) {
      getLogger().debug(QStringLiteral("SyncAppleHealthSleepUseCase: Failed to parse hypnogram entry: ") +
                        QString::fromStdString(key));
      continue;
    }
    if (!value.is_string()) continue;
    const QString stage = QString::fromStdString(value.get<std::string>()).toLower();
    for (const auto& [name, phase] : stages) {
      if (stage == QLatin1String(name)) samples.push_back({static_cast<int>(phase), t.toLocalTime()});
    }
  }
  return samples;
}

// Removes the stored sessions of the row's source that overlap it under another id (a night
// cut by a chunk boundary, or its first part synced earlier), samples included.
void replaceOverlappingSleeps(db::Database& database, duck::DuckDBService* samples, const sleep::AppleHealthSleepsCompanion& row) {
  const auto overlapping = database.select(
      QStringLiteral("SELECT id FROM apple_health_sleeps WHERE source_device_id = ? AND source_name = ? AND id <> ? "
                     "AND bedtime_start < ? AND bedtime_end > ?"),
      {row.sourceDeviceId.value(), row.sourceName.value(), row.id.value(), db::DateTime::toSql(row.bedtimeEnd.value()),
       db::DateTime::toSql(row.bedtimeStart.value())});
  for (const auto& r : overlapping) {
    const QString id = std::get<QString>(r.values().at(0));
    database.execute(QStringLiteral("DELETE FROM apple_health_sleeps WHERE id = ?"), {id}, {QStringLiteral("apple_health_sleeps")});
    if (samples) duck::saveAppleHealthSleepSamples(samples, id, {}, {}, {}, {});
  }
}

// The night's vitals and stages as the analytical store keeps them.
duck::SleepNightSamples nightSamples(const sleep::AppleHealthSleepsCompanion& row, const TimedVitals& timed) {
  std::vector<duck::RealSample> breathing;
  std::vector<duck::IntSample> hr, hrv;
  timed.forEachInSleepWindow(row, [&](const sensing::AppleHealthVital& v, VitalKind kind) {
    switch (kind) {
      case VitalKind::heartRate: hr.push_back({static_cast<int>(rounded(v.value)), v.timestamp}); break;
      case VitalKind::hrv: hrv.push_back({static_cast<int>(rounded(v.value)), v.timestamp}); break;
      case VitalKind::breathing: breathing.push_back({v.value, v.timestamp}); break;
      case VitalKind::none: break;
    }
  });
  return duck::appleHealthSleepNight(row.id.value(), parseHypnogram(row.hypnogramJson.optional()), breathing, hr, hrv);
}

}  // namespace VADAVUV_UNITY_ID
}  // namespace

AppleHealthSaveResult SyncAppleHealthSleepUseCase::call(const SyncAppleHealthSleepParams& params) {
  VADAVUV_UNITY_ID::Unsaved unsaved(failedSaves_);
  try {
    if (params.dataPoints.empty()) return Success{0};
    std::vector<sleep::HealthDataPoint> sleepPoints;
    sleepPoints.reserve(params.dataPoints.size());
    for (const auto& p : params.dataPoints) {
      sleepPoints.push_back({p.type, p.dateFrom, p.dateTo, p.sourceDeviceId, p.sourceId, p.sourceName, p.recordingMethod});
    }
    auto rows = sleep::AppleHealthSleepProcessor::processSleepData(sleepPoints);
    if (rows.empty()) return Success{0};
    unsaved.expect(rows.size());
    QDateTime spanStart = rows.front().bedtimeStart.value();
    QDateTime spanEnd = rows.front().bedtimeEnd.value();
    for (const auto& r : rows) {
      spanStart = std::min(spanStart, r.bedtimeStart.value());
      spanEnd = std::max(spanEnd, r.bedtimeEnd.value());
    }
    std::vector<sensing::AppleHealthVital> vitals;
    try {
      vitals = VADAVUV_UNITY_ID::sleepSpanVitals(database_, spanStart, spanEnd);
      getLogger().debug(QStringLiteral("SyncAppleHealthSleepUseCase: Fetched %1 vitals for aggregate calculation")
                            .arg(vitals.size()));
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("SyncAppleHealthSleepUseCase: Failed to fetch vitals for aggregates"), errorText(e));
    }
    const VADAVUV_UNITY_ID::TimedVitals timed(vitals);
    VADAVUV_UNITY_ID::DeviceCache devices(params.deviceService);
    for (auto& row : rows) {
      const VADAVUV_UNITY_ID::SleepAggregates a = VADAVUV_UNITY_ID::aggregatesForSleep(row, timed);
      if (a.hrAvg) row.heartRateAvg = *a.hrAvg, row.heartRateMin = *a.hrMin, row.heartRateMax = *a.hrMax;
      if (a.hrvAvg) row.hrvAvg = *a.hrvAvg, row.hrvMin = *a.hrvMin, row.hrvMax = *a.hrvMax;
      if (a.breathingAvg) {
        row.breathingRateAvg = *a.breathingAvg, row.breathingRateMin = *a.breathingMin,
        row.breathingRateMax = *a.breathingMax;
      }
      row.deviceId = devices.get(row.sourceDeviceId.value(), row.sourceName.value());
    }
    // The stored nights' series go to the analytical store together, a commit per batch.
    std::vector<duck::SleepNightSamples> nights;
    auto writeSamples = [&timed, &nights](const sleep::AppleHealthSleepsCompanion& row) {
      nights.push_back(VADAVUV_UNITY_ID::nightSamples(row, timed));
    };
    const int count = VADAVUV_UNITY_ID::saveInBatches(
        database_, rows, 20,
        [this](const auto& batch) {
          database_.transaction([&] {
            for (const auto& row : batch) {
              VADAVUV_UNITY_ID::replaceOverlappingSleeps(database_, samples_, row);
              database_.insert(row, db::InsertMode::orReplace);
            }
          });
        },
        QStringLiteral("SyncAppleHealthSleepUseCase: Failed to save sleep batch"),
        QStringLiteral("SyncAppleHealthSleepUseCase: Failed to save individual sleep record"), writeSamples);
    for (bool stored : duck::saveSleepNights(samples_, nights)) {
      if (stored) continue;
      getLogger().error(QStringLiteral("SyncAppleHealthSleepUseCase: Failed to save sleep samples to DuckDB"));
      unsaved.samplesFailed();
    }
    unsaved.written(count);
    getLogger().info(QStringLiteral("SyncAppleHealthSleepUseCase: Successfully saved %1 sleep sessions").arg(count));
    return Success{count};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("SyncAppleHealthSleepUseCase: Failed to process sleep data"), errorText(e));
    unsaved.failedEarly();
    return Failure{databaseSaveFailure(QStringLiteral("Failed to process sleep data: ") + errorText(e))};
  }
}

}  // namespace vadavuv::integrations
