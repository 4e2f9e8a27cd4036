#pragma once

#include "data/duckdb/generic_period/generic_period_entity.h"

#include <vector>

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::generic_period {

// Routes the samples to the heart-rate (grouped per integration and local day), MET and step
// stores of `service` (may be null: nothing is stored), in that order. A failure is logged and
// raised.
void saveGenericPeriod(duck::DuckDBService* service, const std::vector<GenericPeriodEntity>& samples);

}  // namespace vadavuv::generic_period
