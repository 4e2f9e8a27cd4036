/*
 * Loads the stored samples of several nights with one joined query and deals the rows out into one
 * set of series per night. The join with the mapping table translates the ids the caller knows
 * into those the samples are stored under, and also supplies the source. Each row then fills up to
 * one entry per series, under the row's local time. A failing query is logged and raised again.
 */
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_util.h"
#include "data/duckdb/sleep/sleep_samples.h"
#include "vadavuv_logger/log_manager.h"

#include <QElapsedTimer>

namespace vadavuv::duck {

QHash<QString, SleepSamplesData> getMultipleSleepSamplesFromDuckDB(DuckDBService& service,
                                                                   const QStringList& sleepIds) {
  // Checked before the empty list, so a call without ids raises as well when the service is not
  // initialized.
  if (!service.isInitialized()) throw DuckDBStateError("DuckDB is not initialized");
  if (sleepIds.isEmpty()) return {};
  try {
    return service.executeWithConnection([&](DuckDBConnection& c) {
      const QStringList select{QStringLiteral("sm.sqlite_sleep_id"), QStringLiteral("sm.source"),
                               QStringLiteral("ss.timestamp"),      QStringLiteral("ss.hr"),
                               QStringLiteral("ss.hrv"),            QStringLiteral("ss.breathing_rate"),
                               QStringLiteral("ss.sleep_phase"),    QStringLiteral("ss.spo2"),
                               QStringLiteral("ss.stress"),         QStringLiteral("ss.movement")};
      QStringList placeholders;
      std::vector<DuckValue> params;
      // Three ids give IN ($1, $2, $3), with the parameters in the same order.
      for (int i = 0; i < sleepIds.size(); ++i) {
        placeholders << QStringLiteral("$%1").arg(i + 1);
        params.emplace_back(sleepIds[i]);
      }
      QElapsedTimer timer;
      timer.start();
      const DuckResult r = c.query(
          QStringLiteral("SELECT %1 FROM sleep_samples ss INNER JOIN sleep_mapping sm ON ss.duckdb_sleep_id = "
                         "sm.duckdb_sleep_id WHERE sm.sqlite_sleep_id IN (%2) ORDER BY sm.sqlite_sleep_id, ss.timestamp ASC")
              .arg(select.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
          params);
      // The column count leaves out the id and the source: 10 - 2 = 8, the timestamp included.
      getLogger().debug(QStringLiteral("⏱️  [Multiple Sleep Samples] DuckDB: %1ms (%2 sleeps, %3 columns)")
                            .arg(timer.elapsed())
                            .arg(sleepIds.size())
                            .arg(select.size() - 2));
      QHash<QString, SleepSamplesData> out;
      // Each requested id gets its entry up front, so a night without rows comes back empty rather
      // than missing.
      for (const QString& id : sleepIds) out.insert(id, SleepSamplesData{});
      for (const DuckRow& row : r.rows) {
        const auto id = toText(row[0]);
        const auto ts = toTimestamp(row[2]);
        if (!id || !ts) continue;
        auto it = out.find(*id);
        if (it == out.end()) continue;
        SleepSamplesData& d = it.value();
        const QString source = intToSource(static_cast<int>(toInt(row[1]).value_or(6)));
        const QDateTime t = ts->toLocal();
        // The indexes follow the order of `select`. A cell without a value adds no entry, so the
        // series of one night may cover different times.
        if (auto v = toInt(row[3])) d.hrSamples[t] = static_cast<int>(*v);
        if (auto v = toInt(row[4])) d.hrvSamples[t] = static_cast<int>(*v);
        if (auto v = toDouble(row[5])) d.breathingSamples[t] = *v;
        // The source decides what the code means: 1 is light sleep for garmin and polar, but REM
        // for the others.
        if (auto v = toInt(row[6])) d.sleepPhaseSamples[t] = phaseFromCode(static_cast<int>(*v), source);
        if (auto v = toInt(row[7])) d.spo2Samples[t] = static_cast<int>(*v);
        if (auto v = toInt(row[8])) d.stressSamples[t] = static_cast<int>(*v);
        if (auto v = toDouble(row[9])) d.movementSamples[t] = *v;
      }
      getLogger().debug(QStringLiteral("Loaded samples for %1 sleeps from DuckDB").arg(out.size()));
      return out;
    });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get multiple sleep samples from DuckDB"), QString::fromUtf8(e.what()));
    throw;
  }
}

}  // namespace vadavuv::duck
