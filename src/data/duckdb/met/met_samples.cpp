#include "data/duckdb/met/met_samples.h"

#include "data/duckdb/series_store.h"

namespace vadavuv::duck {

void saveMetSamples(const std::vector<SeriesPoint>& points) {
  saveSeriesSamples(SeriesTable::met, QStringLiteral("MET"), points);
}

std::vector<SeriesRow> getMetSamplesForRange(const QDateTime& from, const QDateTime& to) {
  return getSeriesSamplesForRange(SeriesTable::met, QStringLiteral("MET"), from, to);
}

}  // namespace vadavuv::duck
