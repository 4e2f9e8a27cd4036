#pragma once

#include "data/duckdb/continuous_hr/continuous_hr_data.h"

#include <vector>

namespace vadavuv::duck {

class DuckDBService;

// Upserts every point into hr_samples; skips without an initialized service; raises on a
// failed write (logged).
void saveContinuousHrSamples(DuckDBService* service, const std::vector<ContinuousHrData>& list);

}  // namespace vadavuv::duck
