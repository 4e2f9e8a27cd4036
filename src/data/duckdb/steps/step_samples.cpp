#include "data/duckdb/steps/step_samples.h"

#include "data/duckdb/series_store.h"

namespace vadavuv::duck {

void saveStepSamples(const std::vector<SeriesPoint>& points) {
  saveSeriesSamples(SeriesTable::steps, QStringLiteral("step"), points);
}

std::vector<SeriesRow> getStepSamplesForRange(const QDateTime& from, const QDateTime& to) {
  return getSeriesSamplesForRange(SeriesTable::steps, QStringLiteral("step"), from, to);
}

}  // namespace vadavuv::duck
