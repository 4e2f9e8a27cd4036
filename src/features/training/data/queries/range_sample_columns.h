#pragma once

#include "features/training/data/duckdb/sample_column.h"

#include <QStringList>

#include <optional>

namespace vadavuv::training {

// The sample series a range read needs for its variables (by their last name part) and the
// heart-rate, position and speed flags; none without variables.
std::optional<training::SampleColumnSet> trainingSampleColumnsForRangeQuery(const std::optional<QStringList>& variables,
                                                                        bool heartRate, bool position, bool speed);

}  // namespace vadavuv::training
