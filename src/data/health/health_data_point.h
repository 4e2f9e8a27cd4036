#pragma once

// The health data points that the health-data source delivers for an Apple Health import, and
// the stateless checks every step of the import shares.
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "utils/json.h"

namespace vadavuv::health {

// A workout point's value: the activity type name ("RUNNING", "RUNNING_TREADMILL") and, when the
// source gave one, its summary totals.
struct WorkoutSummary {
  std::optional<double> totalEnergyBurned;  // kcal
  std::optional<double> totalDistance;      // m
};
struct WorkoutHealthValue {
  QString activityTypeName;
  std::optional<WorkoutSummary> summary;
};

struct HealthDataPoint {
  QString uuid;
  // A number, a workout, or a kind the import does not read.
  std::variant<std::monostate, double, WorkoutHealthValue> value;
  QString type;  // "STEPS", "HEART_RATE", "WORKOUT", ...
  QString unit;  // "COUNT", "BEATS_PER_MINUTE", ...
  QDateTime dateFrom;
  QDateTime dateTo;
  QString sourceDeviceId;
  QString sourceId;
  QString sourceName;
  QString recordingMethod = QStringLiteral("unknown");

  bool isNumeric() const { return std::holds_alternative<double>(value); }
  // The number; throws std::invalid_argument for any other kind of value.
  double numericValue() const;
  const WorkoutHealthValue* workout() const { return std::get_if<WorkoutHealthValue>(&value); }
};

// Type name to its points; types in order of first occurrence, points in input order.
using HealthDataGroups = std::vector<std::pair<QString, std::vector<HealthDataPoint>>>;

class AppleHealthDataProcessor {
 public:
  // The points with an id, an end not before the start, a start not after `now` and an end at
  // most 24 hours after it, and a numeric value that is a finite non-negative number.
  static std::vector<HealthDataPoint> validateDataPoints(const std::vector<HealthDataPoint>& points,
                                                         const QDateTime& now = QDateTime::currentDateTime());
  // The first point of each id, in input order.
  static std::vector<HealthDataPoint> removeDuplicates(const std::vector<HealthDataPoint>& points);
  static HealthDataGroups groupDataPointsByType(const std::vector<HealthDataPoint>& points);
  // JSON text of at most 102,400 UTF-16 units; a longer text (or one that fails to encode) is
  // replaced by a small error object. Never throws.
  static QString encodeJsonSafely(const Json& value, const QDateTime& now = QDateTime::currentDateTime());
  static QString sanitizeSourceId(const QString& id);
};

}  // namespace vadavuv::health
