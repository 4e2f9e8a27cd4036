#pragma once

#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvDropdownButton;
class VadavuvIconButton;
}  // namespace vadavuv::ui

namespace vadavuv::ui::components {

class FilterSuggestionPanel;
class QueryableMetricsDropdown;

// Builds one filter condition from a metric, a comparison (all six, "<=" and ">=" included) and
// values, with suggestions from the metric's existing values; edits a given condition too.
// Every commit goes to onFilterCreated with a complete condition.
class FilterEditorVisual : public QWidget {
  Q_OBJECT

 public:
  FilterEditorVisual(std::function<void(const VadavuvFilter&)> onFilterCreated, std::optional<VadavuvFilter> filter,
                     int width, QWidget* parent = nullptr);

  // The parent's next condition: none after one clears the form; another id fills it.
  void setFilter(std::optional<VadavuvFilter> filter);

  static constexpr int kPageSize = 50;

  const std::optional<VadavuvQueryableMetric>& selectedMetric() const { return metric_; }
  QueryableItemFilterComparison comparison() const { return comparison_; }
  QString valueText() const;
  QString errorText() const { return error_; }
  bool isLoading() const { return loading_; }
  bool moreAvailable() const { return moreAvailable_; }
  int highlighted() const { return highlighted_; }
  bool canAddFilter() const;

  QueryableMetricsDropdown* metricPicker() const { return picker_; }
  VadavuvDenseTextField* valueField() const { return value_; }
  FilterSuggestionPanel* suggestionPanel() const { return panel_; }

  void handleMetricSelected(const VadavuvQueryableMetric& metric);
  void handleComparisonSelected(QueryableItemFilterComparison comparison);
  void selectSuggestion(const QString& value);
  void loadMoreSuggestions();
  void validateAndCreateFilter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void populateFromFilter(const std::optional<VadavuvFilter>& filter);
  void clearForm();
  void loadSuggestions(const QString& metric);
  void filterSuggestions(const QString& text);
  void setError(const QString& error);
  void refresh();

  std::function<void(const VadavuvFilter&)> onFilterCreated_;
  std::optional<VadavuvFilter> filter_;
  int width_;
  bool phone_ = false;
  std::optional<VadavuvQueryableMetric> metric_;
  QueryableItemFilterComparison comparison_ = QueryableItemFilterComparison::moreThan;
  QStringList allValues_;
  QStringList filteredValues_;
  QStringList shownValues_;
  int page_ = 0;
  bool loading_ = false;
  bool moreAvailable_ = false;
  int highlighted_ = -1;
  QString error_;
  bool settingText_ = false;

  QueryableMetricsDropdown* picker_ = nullptr;
  VadavuvDropdownButton* comparisonBox_ = nullptr;
  VadavuvDenseTextField* value_ = nullptr;
  VadavuvIconButton* commit_ = nullptr;
  FilterSuggestionPanel* panel_ = nullptr;
};

// A value an ordering comparison accepts: a decimal number, or a real date d.m.yyyy.
bool isValidComparisonValue(const QString& text);

}  // namespace vadavuv::ui::components
