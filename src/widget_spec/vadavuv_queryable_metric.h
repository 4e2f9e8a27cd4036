#pragma once

#include "utils/enum_text.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_variable_string.h"

#include <QString>

#include <vector>

namespace vadavuv::ui {

// dimension: a categorical value (type, integration, tags); measure: a number per record or day;
// sample: a value of a time series inside a record.
enum class MetricKind { dimension, measure, sample };
const EnumTexts<MetricKind>& enumTexts(MetricKind);

// One entry of the metric catalogue.
struct VadavuvQueryableMetric {
  QString variable{};  // "domain.metric"
  QString description{};
  bool isIntraDay = false;
  MetricKind kind = MetricKind::measure;
  // A set kept in first-seen order, so a read entry writes back as it came.
  std::vector<QString> supportedIntegrations{};

  // Throws JsonTypeError when "variable", "description" or "isIntraDay" is missing or mistyped.
  // Without "kind" the legacy flag "isCategorizable" decides between dimension and measure.
  static VadavuvQueryableMetric fromMap(const Json& map);
  // Writes "isCategorizable" beside "kind" for older readers.
  Json toMap() const;
  QString toJson() const;

  // The roll-ups that make sense for the kind, in RollupType order.
  std::vector<RollupType> validRollupTypes() const;

  // The integrations compare as sets.
  bool operator==(const VadavuvQueryableMetric& other) const;
  QString toString() const;
};

}  // namespace vadavuv::ui
