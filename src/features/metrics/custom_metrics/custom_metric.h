#pragma once

#include "utils/json.h"
#include "utils/versioning/versionable.h"
#include "widget_spec/vadavuv_filter.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vadavuv::metrics {

enum class CustomMetricType { calculation, manualInput, script };

// "CustomMetricType.calculation", ...
QString customMetricTypeText(CustomMetricType type);
// The value whose text equals `text`; calculation for anything else.
CustomMetricType customMetricTypeFromText(const QString& text);

inline const QString kCustomPrefix = QStringLiteral("custom.");

// A metric the user defines: a formula, values typed by hand or a script's result. In memory
// the name carries "custom."; stored it is bare.
class CustomMetric : public Versionable {
 public:
  QString id;
  QString name;
  QString expression;
  std::vector<ui::VadavuvFilter> filters;
  std::optional<QStringList> variables;
  CustomMetricType type = CustomMetricType::calculation;
  std::optional<QString> valueType;
  std::optional<QString> scriptId;
  std::optional<QString> fileVersionValue;
  std::optional<DateTime> updatedAtValue;
  std::optional<DateTime> createdAtValue;

  std::optional<QString> fileVersion() const override { return fileVersionValue; }
  std::optional<DateTime> updatedAt() const override { return updatedAtValue; }
  std::optional<DateTime> createdAt() const override { return createdAtValue; }

  Json toMap() const;
  QString toJson() const;
  // Throws on a value of the wrong JSON kind. A missing id stays empty: the store gives it one.
  static CustomMetric fromMap(const Json& map);
  CustomMetric copyWith(std::optional<QString> newId = std::nullopt, std::optional<QString> newName = std::nullopt) const;
  QString toString() const;
};

// "custom." followed by the trimmed name without one leading "custom." (any case).
QString addCustomPrefix(const QString& name);
// The trimmed name without every leading "custom." (any case): the name the user edits and the
// store keeps.
QString stripCustomPrefix(const QString& name);
// The name without one leading "custom." as written (lower case, nothing trimmed): what a script
// knows a metric by, a result variable as its form shows it, and the part of a name checked on
// save.
QString withoutCustomPrefix(const QString& name);
// ASCII letters, digits, "_" and "-", at least one.
bool isStoredCustomMetricName(const QString& bareName);

}  // namespace vadavuv::metrics
