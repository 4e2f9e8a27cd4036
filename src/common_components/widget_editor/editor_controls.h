#pragma once

#include "data/domain_type/domain_type.h"
#include "vadavuv_ui_library/common/models/vadavuv_filter.h"
#include "vadavuv_ui_library/common/models/vadavuv_querable_metric.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace vadavuv::ui {
class VadavuvDropdownButton;
}

namespace vadavuv::ui::components {

// Plain stand-ins for the shared filter editor, metric picker and column selector, with their
// constructor shapes, so the widget editors work before those controls are in this build. Each
// is swapped for the real control by replacing its definition here with an alias.

struct MetricPickerDecoration {
  QColor border;
  double borderWidth = 1;
  double radius = 6;
};

struct MetricPickerOptions {
  std::optional<VadavuvQuerableMetric> selectedMetric;
  std::function<void(const VadavuvQuerableMetric&)> onChanged;
  QString label;
  bool showLabelAbove = false;
  std::optional<double> width;
  // The metrics offered; absent: the whole catalogue.
  std::optional<std::vector<VadavuvQuerableMetric>> items;
  std::optional<MetricPickerDecoration> decoration;
};

// Picks one catalogue metric from a select field.
class EditorMetricPicker : public QWidget {
  Q_OBJECT

 public:
  explicit EditorMetricPicker(MetricPickerOptions options, QWidget* parent = nullptr);

  void setSelectedMetric(std::optional<VadavuvQuerableMetric> metric);
  const std::optional<VadavuvQuerableMetric>& selectedMetric() const { return options_.selectedMetric; }
  QString shownText() const;
  const std::vector<VadavuvQuerableMetric>& items() const { return items_; }
  const std::optional<MetricPickerDecoration>& decoration() const { return options_.decoration; }
  // A pick, as the select hands it over.
  void pick(const VadavuvQuerableMetric& metric);

 private:
  MetricPickerOptions options_;
  std::vector<VadavuvQuerableMetric> items_;
  VadavuvDropdownButton* select_;
};

// Shows the filter conditions; a new list goes to the callback whole.
class EditorFilterInput : public QWidget {
  Q_OBJECT

 public:
  using FiltersChanged = std::function<void(const std::vector<VadavuvFilter>&)>;
  EditorFilterInput(std::vector<VadavuvFilter> initialFilters, FiltersChanged onFiltersChanged,
                    QWidget* parent = nullptr);

  const std::vector<VadavuvFilter>& filters() const { return filters_; }
  // The editor's own change: the list becomes `filters` and is reported.
  void changeFilters(std::vector<VadavuvFilter> filters);
  QString shownText() const;

 private:
  void refresh();
  std::vector<VadavuvFilter> filters_;
  FiltersChanged onFiltersChanged_;
  QLabel* text_;
};

// The columns of a table: the chosen ones (required ones first, not removable) and a select to
// add one of the domain's catalogue metrics.
class EditorColumnSelector : public QWidget {
  Q_OBJECT

 public:
  using ColumnsChanged = std::function<void(const QStringList&)>;
  EditorColumnSelector(db::DomainType domain, QStringList selectedColumns, ColumnsChanged onColumnsChanged,
                       QStringList requiredColumns, QWidget* parent = nullptr);

  void setSelectedColumns(QStringList columns);
  const QStringList& selectedColumns() const { return selected_; }
  QString shownText() const;
  void addColumn(const VadavuvQuerableMetric& metric);
  void removeColumn(const QString& column);

 private:
  void refresh();
  QStringList selected_;
  ColumnsChanged onColumnsChanged_;
  QStringList required_;
  QLabel* text_;
  EditorMetricPicker* add_;
};

}  // namespace vadavuv::ui::components
