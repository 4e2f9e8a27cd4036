#pragma once

#include "utils/json.h"
#include "utils/date_time_range.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::metrics {

struct CustomMetricManualInputValue;

// The number a "number" value's text holds: a finite decimal ("nan" and "inf" are not numbers here).
std::optional<double> parseManualNumber(const QString& text);

// One value typed for a manual-input custom metric.
struct CustomMetricManualInputValueModel {
  QString id;
  QDateTime datetime;
  QString metricName;
  QString type;
  QString value;
  std::optional<QString> trainingSessionId;

  // Throws std::invalid_argument when a "number" value does not parse.
  static CustomMetricManualInputValueModel fromEntity(const CustomMetricManualInputValue& row);
  Json toMap() const;
  QString toJson() const;
  // "vadavuv."-prefixed keys, the value also under the metric's name, "domainType" "custom",
  // and the moment under "date" for the engine's day grouping. Throws like fromEntity.
  Json toMapDomainPrefixed() const;
  QString toString() const;
  bool operator==(const CustomMetricManualInputValueModel&) const = default;
};

// Values of the named metrics whose moment lies in the range, start and end included.
std::function<std::vector<CustomMetricManualInputValueModel>(const QDateTime&, const QDateTime&, const QStringList&)>
getCustomMetricManualInputValuesForRange(db::Database& database);
// Every value of the named metrics, oldest first.
std::function<std::vector<CustomMetricManualInputValueModel>(const QStringList&)> getCustomMetricManualInputValues(
    db::Database& database);
// Inserts one row under a new id; returns the id. A "number" value that parseManualNumber refuses
// throws std::invalid_argument and stores nothing.
QString saveCustomMetricManualInputValue(db::Database& database, const QDateTime& dateTime, const QString& metricName,
                                         const QString& type, const QString& value,
                                         const std::optional<QString>& trainingSessionId);
std::function<void(const QString& id)> deleteCustomMetricManualInputValue(db::Database& database);

}  // namespace vadavuv::metrics
