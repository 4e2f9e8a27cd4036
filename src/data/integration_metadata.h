#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "utils/json.h"

namespace vadavuv::integrations {

// The link of a planned session or template to its copy in an outside service.
struct IntegrationMetadata {
  QString source;
  std::optional<QString> externalId;
  std::optional<QDateTime> lastSynced;
  std::optional<QDateTime> lastModifiedBySource;

  bool operator==(const IntegrationMetadata& other) const = default;

  // All four keys; dates as ISO-8601 text (Z for UTC, none for local), absent ones as null.
  Json toMap() const;
  // Throws std::invalid_argument for a missing source or a wrongly typed value.
  static IntegrationMetadata fromMap(const Json& map);
  IntegrationMetadata copyWith(std::optional<QDateTime> newLastModifiedBySource,
                               std::optional<QDateTime> newLastSynced) const;
};

}  // namespace vadavuv::integrations
