#pragma once

#include "utils/json.h"

#include <QString>

#include <vector>

namespace vadavuv::ui {

// All statistics skip NaN and the infinities.
double getAverageForNumberList(const std::vector<double>& values);
double getMinForNumberList(const std::vector<double>& values);
double getMaxForNumberList(const std::vector<double>& values);
// Smallest finite value other than (either) zero.
double getMinNonZeroForNumberList(const std::vector<double>& values);

// Mean of `field` over rows (JSON objects); a map under the field contributes each finite number
// inside it. 0 when nothing counts.
double getAverageForVariable(const QString& field, const std::vector<Json>& rows);

double metersPerSecondToKilometersPerHour(double metersPerSecond);

}  // namespace vadavuv::ui
