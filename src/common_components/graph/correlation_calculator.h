#pragma once

#include "utils/json.h"
#include "widget_spec/vadavuv_variable.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::ui::components {

// Series values by display name, aligned on the chart's buckets (NaN where a series has none);
// names in series order.
struct CorrelationInputData {
  std::vector<std::pair<QString, std::vector<double>>> data;

  const std::vector<double>* find(const QString& name) const;
  // Replaces the values of a name already there, in its place.
  void set(const QString& name, std::vector<double> values);
};

// Every ordered pair of series, both directions and the diagonal (1.0); NaN where a pair has
// too little data.
struct CorrelationMatrix {
  std::vector<std::pair<QString, std::vector<std::pair<QString, double>>>> correlationMatrix;

  bool isNotEmpty() const { return !correlationMatrix.empty(); }
  std::optional<double> value(const QString& a, const QString& b) const;
  // {"a": {"a": 1.0, "b": r}, ...}; NaN is written as null.
  Json toJson() const;
};

class CorrelationCalculator {
 public:
  using SeriesRows = std::vector<std::pair<ui::VadavuvVariable, std::vector<Json>>>;

  // Each series' values on the union of all series' buckets ("date", "week", "month", "time" or
  // "category", the first present in its first row), sorted; a series without a bucket key
  // keeps its row order.
  static CorrelationInputData prepareDataForCorrelation(const SeriesRows& series);
  static CorrelationMatrix calculateCorrelationMatrix(const CorrelationInputData& input);
  // Pearson's r over the positions where both values are finite, clamped to -1..1; NaN for
  // lists of other lengths, fewer than 3 pairs or a constant series.
  static double calculatePearsonCorrelation(const std::vector<double>& x, const std::vector<double>& y);
};

// The variable's name, else its metric.
QString getVariableDisplayName(const ui::VadavuvVariable& variable);

}  // namespace vadavuv::ui::components
