#pragma once

#include <QString>

#include "utils/json.h"

namespace vadavuv::fit {

// The device that recorded a wellness file; numbers as decimal texts, "Unknown" when missing.
struct ParsedDevice {
  QString manufacturer = QStringLiteral("Garmin");
  QString product = QStringLiteral("Unknown");
  QString serialNumber = QStringLiteral("Unknown");
  QString deviceType = QStringLiteral("watch");

  Json toJson() const;
  QString toString() const;
};

}  // namespace vadavuv::fit
