/*
 * Splits a mixed list of samples by kind and hands each non-empty list to its own store. Heart
 * rate takes an extra step, since its store expects one series per integration and day.
 */
#include "data/duckdb/generic_period/generic_period_save.h"

#include "data/duckdb/duckdb_util.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/duckdb/met/met_samples.h"
#include "data/duckdb/steps/step_samples.h"
#include "vadavuv_logger/log_manager.h"

#include <cmath>

namespace vadavuv::generic_period {

using duck::ContinuousHrData;
using duck::SeriesPoint;

void saveGenericPeriod(duck::DuckDBService* service, const std::vector<GenericPeriodEntity>& samples) {
  try {
    std::vector<SeriesPoint> hr, met, steps;
    for (const GenericPeriodEntity& s : samples) {
      // The stores take names, not codes. Codes outside 0..5 become "unknown", which sourceToInt
      // turns back into 6, so the default code survives the round trip.
      const QString integration = duck::intToSource(s.integration);
      switch (s.type) {
        // Heart rate and steps are whole numbers in their tables, so the fraction is dropped: 71.9
        // is kept as 71. MET keeps its fraction.
        case GenericPeriodType::heartRate: hr.push_back({integration, s.timestamp, std::trunc(s.value)}); break;
        case GenericPeriodType::met: met.push_back({integration, s.timestamp, s.value}); break;
        case GenericPeriodType::steps: steps.push_back({integration, s.timestamp, std::trunc(s.value)}); break;
      }
    }
    if (!hr.empty()) {
      // One series per (integration, local day), in order of first sight; a repeated time keeps the later value.
      std::vector<ContinuousHrData> days;
      for (const SeriesPoint& p : hr) {
        // The day follows the machine's time zone: 23:30 UTC belongs to the next day at UTC+2.
        const QDate day = p.timestamp.toLocalTime().date();
        auto it = std::find_if(days.begin(), days.end(),
                               [&](const ContinuousHrData& d) { return d.integration == p.integration && d.date == day; });
        if (it == days.end()) {
          days.push_back(ContinuousHrData{{}, day, p.integration});
          // push_back may move the elements, so the iterator is taken again.
          it = days.end() - 1;
        }
        it->data[p.timestamp] = static_cast<int>(p.value);
      }
      duck::saveHrSamples(service, days);
    }
    // The saves are separate calls, so an exception from one skips those after it.
    if (!met.empty()) duck::saveMetSamples(service, met);
    if (!steps.empty()) duck::saveStepSamples(service, steps);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save generic period samples to DuckDB"), QString::fromUtf8(e.what()));
    throw;
  }
}

}  // namespace vadavuv::generic_period
