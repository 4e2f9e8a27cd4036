/*
 * Turns integration names into stored integers and back by their position in one fixed array.
 */
#include "data/integration_type_converter.h"

#include <array>

namespace vadavuv::db {

namespace {
// The index is the stored code: "polar" is 0, "intervals" 5. Reordering would change what stored
// rows mean, and a seventh name would take index 6, which is otherCode.
const std::array<const char*, 6> kNames = {"polar", "oura", "garmin", "vadavuv", "apple_health", "intervals"};
}

int IntegrationTypeConverter::toSql(const QString& integrationName) const {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (integrationName == QLatin1String(kNames[i])) return int(i);
  }
  return otherCode;
}

QString IntegrationTypeConverter::fromSql(qint64 code) const {
  if (code >= 0 && code < qint64(kNames.size())) return QLatin1String(kNames[size_t(code)]);
  return QStringLiteral("unknown");
}

const IntegrationTypeConverter& IntegrationTypeConverter::instance() {
  static const IntegrationTypeConverter converter;
  return converter;
}

}  // namespace vadavuv::db
