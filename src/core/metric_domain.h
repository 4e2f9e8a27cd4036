#pragma once

#include <QString>

namespace vadavuv::core {

// The domain part of a metric key: "training" for "training.distance" and for the
// integration-qualified "garmin.training.distance"; the whole text when it has no point.
QString getDomainTypeStringFromMetric(const QString& metric);

}  // namespace vadavuv::core
