/*
 * Reads stored training samples back out of DuckDB and hands them over as time-keyed series,
 * grouped by the caller's session id. Requests by variable name are turned into a column set, go
 * through the loaders' access and a shared guard, and end in one SQL query whose rows are streamed
 * into the series. The query function raises on failure, while the accesses built on the guard log
 * it and give back empty results. Select list and row reader walk the same column order, and the
 * position column takes two places in it, so the two must change together.
 */
#include "features/training/data/duckdb/training_sample_reader.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "vadavuv_logger/log_manager.h"

#include <QElapsedTimer>

#include <functional>
#include <string>

namespace vadavuv::training {

namespace {

using training::IntSeries;
using training::RealSeries;

// The select column(s) of each SampleColumn, in SampleColumn order.
const char* sqlColumn(SampleColumn c) {
  // The "ts." prefix is the alias given to training_samples in the query below. A new SampleColumn
  // needs a case here and, unless it is read as integer or position, one in realSeries too;
  // without it the empty fallback text would land in the select list and break the statement.
  switch (c) {
    case SampleColumn::hr: return "ts.hr";
    case SampleColumn::altitude: return "ts.altitude";
    case SampleColumn::position: return "ts.latitude";  // and ts.longitude
    case SampleColumn::distance: return "ts.distance";
    case SampleColumn::speed: return "ts.speed";
    case SampleColumn::steps: return "ts.steps";
    case SampleColumn::activeEnergy: return "ts.active_energy";
    case SampleColumn::cadence: return "ts.cadence";
    case SampleColumn::power: return "ts.power";
    case SampleColumn::effortScore: return "ts.effort_score";
    case SampleColumn::estimatedEffortScore: return "ts.estimated_effort_score";
    case SampleColumn::physicalEffort: return "ts.physical_effort";
    case SampleColumn::runningStrideLength: return "ts.running_stride_length";
    case SampleColumn::runningGroundContactTime: return "ts.running_ground_contact_time";
    case SampleColumn::runningVerticalOscillation: return "ts.running_vertical_oscillation";
    case SampleColumn::stanceTimeBalance: return "ts.stance_time_balance";
    case SampleColumn::leftRightBalance: return "ts.left_right_balance";
    case SampleColumn::leftTorqueEffectiveness: return "ts.left_torque_effectiveness";
    case SampleColumn::rightTorqueEffectiveness: return "ts.right_torque_effectiveness";
    case SampleColumn::leftPedalSmoothness: return "ts.left_pedal_smoothness";
    case SampleColumn::rightPedalSmoothness: return "ts.right_pedal_smoothness";
  }
  return "";
}

// Picks the member that receives a column read as a real number. Heart rate, steps and position
// yield null because their series have other element types; the row reader handles those three
// before it calls this and dereferences the result unchecked.
RealSeries* realSeries(LapSamplesData& d, SampleColumn c) {
  switch (c) {
    case SampleColumn::altitude: return &d.altitudeSamples;
    case SampleColumn::distance: return &d.distanceSamples;
    case SampleColumn::speed: return &d.speedSamples;
    case SampleColumn::activeEnergy: return &d.activeEnergySamples;
    case SampleColumn::cadence: return &d.cadenceSamples;
    case SampleColumn::power: return &d.powerSamples;
    case SampleColumn::effortScore: return &d.effortScoreSamples;
    case SampleColumn::estimatedEffortScore: return &d.estimatedEffortScoreSamples;
    case SampleColumn::physicalEffort: return &d.physicalEffortSamples;
    case SampleColumn::runningStrideLength: return &d.runningStrideLengthSamples;
    case SampleColumn::runningGroundContactTime: return &d.runningGroundContactTimeSamples;
    case SampleColumn::runningVerticalOscillation: return &d.runningVerticalOscillationSamples;
    case SampleColumn::stanceTimeBalance: return &d.stanceTimeBalanceSamples;
    case SampleColumn::leftRightBalance: return &d.leftRightBalanceSamples;
    case SampleColumn::leftTorqueEffectiveness: return &d.leftTorqueEffectivenessSamples;
    case SampleColumn::rightTorqueEffectiveness: return &d.rightTorqueEffectivenessSamples;
    case SampleColumn::leftPedalSmoothness: return &d.leftPedalSmoothnessSamples;
    case SampleColumn::rightPedalSmoothness: return &d.rightPedalSmoothnessSamples;
    default: return nullptr;
  }
}


}  // namespace

// True only when no series holds a sample, so one steps value is enough to make it false. A series
// added to the struct has to be added here as well, or a lap holding nothing else would count as
// empty.
bool LapSamplesData::isEmpty() const {
  return hrSamples.isEmpty() && altitudeSamples.isEmpty() && positionSamples.isEmpty() && distanceSamples.isEmpty() &&
         speedSamples.isEmpty() && stepSamples.isEmpty() && activeEnergySamples.isEmpty() &&
         cadenceSamples.isEmpty() && powerSamples.isEmpty() && effortScoreSamples.isEmpty() &&
         estimatedEffortScoreSamples.isEmpty() && physicalEffortSamples.isEmpty() &&
         runningStrideLengthSamples.isEmpty() && runningGroundContactTimeSamples.isEmpty() &&
         runningVerticalOscillationSamples.isEmpty() && stanceTimeBalanceSamples.isEmpty() &&
         leftRightBalanceSamples.isEmpty() && leftTorqueEffectivenessSamples.isEmpty() &&
         rightTorqueEffectivenessSamples.isEmpty() && leftPedalSmoothnessSamples.isEmpty() &&
         rightPedalSmoothnessSamples.isEmpty();
}

QHash<QString, LapSamplesData> getSessionSamplesFromDuckDB(duck::DuckDBService& service, const QStringList& sessionIds,
                                                           const SampleColumnSet& columns) {
  Logger& log = getLogger();
  // Stands outside the query's try block, so a failed start is logged once here and reaches the
  // caller as a DuckDBStateError whatever the original exception was.
  if (!service.isInitialized()) {
    log.debug(QStringLiteral("🦆 DuckDB not initialized, attempting to reinitialize..."));
    try {
      service.initialize();
      log.debug(QStringLiteral("🦆 DuckDB reinitialization successful"));
    } catch (const std::exception& e) {
      log.error(QStringLiteral("❌ Failed to reinitialize DuckDB"), errorText(e));
      throw duck::DuckDBStateError("DuckDB is not initialized and failed to reinitialize");
    }
  }
  // Comes after the initialization, so even an empty request can start the service or raise. It
  // keeps an IN list without placeholders out of the SQL.
  if (sessionIds.isEmpty()) return {};

  try {
    // The session id and the time hold result columns 0 and 1; the requested values follow from
    // column 2 on, which is where the row reader starts counting.
    QStringList select{QStringLiteral("sm.sqlite_session_id"), QStringLiteral("ts.timestamp")};
    std::vector<SampleColumn> requested(columns.begin(), columns.end());  // set order is the select order
    for (SampleColumn c : requested) {
      select << QString::fromLatin1(sqlColumn(c));
      if (c == SampleColumn::position) select << QStringLiteral("ts.longitude");
    }
    QStringList placeholders;
    std::vector<duck::DuckValue> params;
    for (int i = 0; i < sessionIds.size(); ++i) {
      // DuckDB parameters count from 1, so three ids give "$1, $2, $3", bound in the same order as
      // params. The ids travel as values and are not pasted into the statement.
      placeholders << QStringLiteral("$%1").arg(i + 1);
      params.emplace_back(sessionIds[i]);
    }
    // Ordering by session id first is what lets the reader look up its target once per session
    // instead of once per row; the time order then feeds each series in ascending order. The inner
    // join yields no row for a session without a mapping or without samples.
    const QString sql = QStringLiteral(
                            "SELECT %1 FROM training_samples ts INNER JOIN session_mapping sm "
                            "ON ts.duckdb_session_id = sm.duckdb_session_id WHERE sm.sqlite_session_id IN (%2) "
                            "ORDER BY sm.sqlite_session_id, ts.timestamp ASC")
                            .arg(select.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    // The two key columns are taken off the count. Position counts as two here, since it selects
    // latitude and longitude.
    const QString label = QStringLiteral("Multiple Session Samples (%1 sessions, %2 columns)")
                              .arg(sessionIds.size())
                              .arg(select.size() - 2);

    // Streamed chunk by chunk with typed reads: a 10-hour session is tens of thousands of rows,
    // and a value object per cell cost more than the query itself.
    return service.executeWithConnection([&](duck::DuckDBConnection& c) {
      QHash<QString, LapSamplesData> out;
      // Seeding the entries first gives sessions without rows an empty result. It also means the
      // hash does not grow while rows are read, which keeps the pointer held in current valid
      // across rows and chunks.
      for (const QString& id : sessionIds) out.insert(id, LapSamplesData{});
      QElapsedTimer timer;
      timer.start();
      // Summed in nanoseconds and converted once at the end: ten chunks of 0.4 ms count as 4 ms,
      // where rounding each one down to milliseconds would give 0.
      qint64 processNs = 0;
      std::string currentId;
      LapSamplesData* current = nullptr;
      bool haveCurrent = false;
      const std::size_t rows = c.queryChunks(sql, params, [&](const duck::DuckChunk& chunk) {
        QElapsedTimer chunkTimer;
        chunkTimer.start();
        for (std::size_t r = 0; r < chunk.size(); ++r) {
          const auto id = chunk.text(0, r);
          const auto micros = chunk.timestampMicros(1, r);
          // A row without a session id or a time has no place in a series and is skipped whole.
          if (!id || !micros) continue;
          // haveCurrent forces the lookup on the first row, before currentId has been set. Both
          // live outside the chunk callback, so a session that spans several chunks carries on
          // without a new lookup.
          if (!haveCurrent || *id != currentId) {  // rows come grouped by session
            currentId.assign(id->data(), id->size());
            haveCurrent = true;
            auto it = out.find(QString::fromUtf8(id->data(), static_cast<qsizetype>(id->size())));
            // An id that was not requested leaves current null, and its rows are passed over until
            // the id changes.
            current = it == out.end() ? nullptr : &it.value();
          }
          if (!current) continue;
          LapSamplesData& d = *current;
          const DateTime t = DateTime::fromMicroseconds(*micros, true);
          // Follows the select list: for hr, position and speed requested in that order, hr is
          // column 2, latitude 3, longitude 4 and speed 5. The counter advances before the value
          // is examined, so a NULL cell does not shift the columns after it.
          std::size_t col = 2;
          for (SampleColumn sc : requested) {
            const std::size_t at = col++;
            if (sc == SampleColumn::position) {
              const std::size_t lngAt = col++;
              const auto la = chunk.real(at, r);
              const auto lo = chunk.real(lngAt, r);
              // A position needs both coordinates; a row with just one of them adds nothing.
              if (la && lo) d.positionSamples.insert(t, training::Position{*la, *lo});
              continue;
            }
            if (sc == SampleColumn::hr || sc == SampleColumn::steps) {
              if (auto n = chunk.integer(at, r)) (sc == SampleColumn::hr ? d.hrSamples : d.stepSamples).insert(t, *n);
              continue;
            }
            // A NULL cell adds no entry, so the series of one session can differ in length and
            // must be matched by time, not by index.
            if (auto x = chunk.real(at, r)) realSeries(d, sc)->insert(t, *x);
          }
        }
        processNs += chunkTimer.nsecsElapsed();
      });
      // The total spans the query and the callback. With 120 ms in total and 45,000,000 ns in the
      // callback, 45 ms are reported as processing and the remaining 75 ms as query time.
      const qint64 totalMs = timer.elapsed();
      const qint64 processMs = processNs / 1000000;
      duck::DuckDBProfiler::printLine(label, totalMs - processMs, 0, processMs, rows);
      return out;
    });
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Failed to get multiple session samples from DuckDB"), errorText(e));
    throw;
  }
}

namespace {

// Shared guard of the two sample accesses; nullopt when nothing can be read.
std::optional<QHash<QString, LapSamplesData>> readGuarded(duck::DuckDBService* service, const QStringList& ids, const SampleColumnSet& columns) {
  Logger& log = getLogger();
  if (!service) {
    log.warning(QStringLiteral("⚠️ [getTrainingSamples] No DuckDB service, no training samples available"));
    return std::nullopt;
  }
  try {
    // Checked before the query function is called, so its attempt to initialize the service is not
    // triggered from here: a loader gets no data instead of starting the database.
    if (!service->isInitialized()) {
      log.warning(QStringLiteral("⚠️ [getTrainingSamples] DuckDB not initialized, no training samples available"));
      return std::nullopt;
    }
    auto data = getSessionSamplesFromDuckDB(*service, ids, columns);
    for (const QString& id : ids) {
      auto it = data.constFind(id);
      // Emptiness is judged on the converted form the loaders use, not on the full set of series.
      // This only decides the warning; the session's entry stays in the returned data either way.
      if (it == data.constEnd() || training::TrainingSamplesData::fromDuckDB(it.value()).isEmpty()) {
        log.warning(QStringLiteral("⚠️ [getTrainingSamples] No DuckDB samples returned for session %1 (columns=%2).")
                        .arg(id)
                        .arg(columns.size()));
      }
    }
    return data;
  } catch (const std::exception& e) {
    // Turns the query's exceptions into nullopt, which is how the accesses below keep from passing
    // a database failure on to their callers.
    log.error(QStringLiteral("❌ [getTrainingSamples] Failed to load training samples from DuckDB"), errorText(e));
    return std::nullopt;
  }
}

}  // namespace

QHash<QString, training::TrainingSamplesData> getTrainingSamples(duck::DuckDBService* service, const QStringList& sessionIds,
                                                                 const SampleColumnSet& columns) {
  QHash<QString, training::TrainingSamplesData> out;
  if (sessionIds.isEmpty()) return out;
  auto data = readGuarded(service, sessionIds, columns);
  // For a non-empty request, an empty map therefore means that nothing could be read, while a
  // session that merely has no samples still has its entry.
  if (!data) return out;
  for (auto it = data->cbegin(); it != data->cend(); ++it) {
    out.insert(it.key(), training::TrainingSamplesData::fromDuckDB(it.value()));
  }
  return out;
}

QHash<QString, LapSamplesData> getFullTrainingSamples(duck::DuckDBService* service, const QStringList& sessionIds) {
  if (sessionIds.isEmpty()) return {};
  // The nullopt of a failed read becomes an empty map here too, so callers tell failure from a
  // session without samples by the missing key.
  return readGuarded(service, sessionIds, allSampleColumns()).value_or(QHash<QString, LapSamplesData>{});
}

// Goes over the names twice: first to collect the columns to read, then to file the loaded series
// under the names asked for. Asking for "pace", "speed" and "latitude" reads the speed and
// position columns and returns three keys, the first two with the same series.
QHash<QString, VariableSamples> getMultipleSessionsSamplesByVariable(duck::DuckDBService* service, const QStringList& sessionIds,
                                                                     const QStringList& variables) {
  QHash<QString, VariableSamples> out;
  if (sessionIds.isEmpty() || variables.isEmpty()) return out;
  SampleColumnSet columns;
  for (const QString& v : variables) {
    if (v == QLatin1String("hr")) columns.insert(SampleColumn::hr);
    else if (v == QLatin1String("speed") || v == QLatin1String("pace")) columns.insert(SampleColumn::speed);
    else if (v == QLatin1String("power")) columns.insert(SampleColumn::power);
    else if (v == QLatin1String("cadence")) columns.insert(SampleColumn::cadence);
    else if (v == QLatin1String("altitude")) columns.insert(SampleColumn::altitude);
    else if (v == QLatin1String("distance")) columns.insert(SampleColumn::distance);
    else if (v == QLatin1String("latitude") || v == QLatin1String("longitude") || v == QLatin1String("position"))
      columns.insert(SampleColumn::position);
  }
  // With no known name among the variables there is nothing to select, so the result has no
  // entries, not even empty ones for the sessions.
  if (columns.empty()) return out;
  const auto samples = getTrainingSamples(service, sessionIds, columns);
  for (const QString& id : sessionIds) {
    // Creates the session's entry before looking for its samples, so from here on each requested
    // id is present, with an empty map when the read failed.
    VariableSamples& vars = out[id];
    auto it = samples.constFind(id);
    if (it == samples.constEnd()) continue;
    const training::TrainingSamplesData& d = it.value();
    for (const QString& v : variables) {
      // A known name gets its key even when the series is empty; a name that matches no branch
      // adds none.
      if (v == QLatin1String("hr")) vars[v] = d.hrSamples;
      else if (v == QLatin1String("speed") || v == QLatin1String("pace")) vars[v] = d.speedSamples;
      else if (v == QLatin1String("power")) vars[v] = d.powerSamples;
      else if (v == QLatin1String("cadence")) vars[v] = d.cadenceSamples;
      else if (v == QLatin1String("altitude")) vars[v] = d.altitudeSamples;
      else if (v == QLatin1String("distance")) vars[v] = d.distanceSamples;
      else if (v == QLatin1String("position")) vars[v] = d.positionSamples;
      else if (v == QLatin1String("latitude") || v == QLatin1String("longitude")) {
        const bool lat = v == QLatin1String("latitude");
        RealSeries s;
        // Coordinates are stored in the series as pairs, so a single one is split off into a real
        // series under the same times.
        for (const auto& e : d.positionSamples) s.insert(d.positionSamples.timeOf(e), lat ? e.value.lat : e.value.lng);
        vars[v] = s;
      }
    }
  }
  return out;
}

VariableSamples getSessionSamplesByVariable(duck::DuckDBService* service, const QString& sessionId, const QStringList& variables) {
  auto all = getMultipleSessionsSamplesByVariable(service, QStringList{sessionId}, variables);
  auto it = all.constFind(sessionId);
  // The id is missing when variables is empty or holds no known name; the caller then gets an
  // empty map, as it does after a failed read.
  return it == all.constEnd() ? VariableSamples{} : it.value();
}

}  // namespace vadavuv::duck
