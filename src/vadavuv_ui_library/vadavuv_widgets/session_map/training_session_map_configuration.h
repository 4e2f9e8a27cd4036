#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

namespace vadavuv::ui {

// The options of the dashboard's session map; which of them a map reads is up to the map.
struct TrainingSessionMapConfiguration {
  bool useTagsColors = false;
  bool useSessionTypeColors = false;
  bool useDBScan = true;
  double dbscanEpsilonInMeters = 100.0;
  qint64 dbscanMinPoints = 2;
  bool useRouteSimilarity = true;
  double routeStrokeWidth = 3.0;
  std::optional<qint64> maxItems;

  // Only the colouring switches change; the rest is copied.
  TrainingSessionMapConfiguration copyWith(std::optional<bool> useTagsColors,
                                           std::optional<bool> useSessionTypeColors) const;
  // The eight fields in declaration order; "maxItems" null when absent.
  Json toMap() const;
  QString toString() const;
  bool operator==(const TrainingSessionMapConfiguration&) const = default;
  std::size_t hash() const;
};

}  // namespace vadavuv::ui
