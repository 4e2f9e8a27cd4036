#pragma once

#include <QDateTime>

namespace vadavuv::generic_period {

enum class GenericPeriodType { heartRate, met, steps };

// One sample of a generic period: time, value, kind and the integration code of its source.
struct GenericPeriodEntity {
  QDateTime timestamp;
  double value = 0.0;
  GenericPeriodType type = GenericPeriodType::heartRate;
  int integration = 6;
};

}  // namespace vadavuv::generic_period
