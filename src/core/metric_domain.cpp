/*
 * Counts the dot-separated parts, so a name with four parts also yields its second one.
 */
#include "core/metric_domain.h"

#include <QStringList>

namespace vadavuv::core {

QString getDomainTypeStringFromMetric(const QString& metric) {
  const QStringList parts = metric.split(QLatin1Char('.'));
  if (parts.size() == 2) return parts[0];
  if (parts.size() >= 3) return parts[1];
  return metric;
}

}  // namespace vadavuv::core
