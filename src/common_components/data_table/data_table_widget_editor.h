#pragma once

#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/widget_editor/widget_editor_frame.h"
#include "widget_spec/vadavuv_filter.h"
#include "data/domain_type/domain_type.h"

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}
namespace vadavuv::ui {
class VadavuvCheckbox;
class VadavuvTimeRangePicker;
}

namespace vadavuv::ui::components {
class FilterInput;
class IntegrationAwareColumnSelector;
class QueryableMetricsDropdown;
}  // namespace vadavuv::ui::components

namespace vadavuv::ui::components {

class OrderingSelector;

// The date column a table of the domain always shows first: "sleep.calendar_date" for sleep,
// "training.start_time" for training, none otherwise.
std::optional<QString> tableDomainDateColumn(db::DomainType domain);

// The table widget's editor: filters, time range, ordering and row limit, columns and tags. It
// keeps a copy of what it shows and, when the document changes, takes it again from the preview
// controller registered under the document's id (which holds the resolved keys and range).
class DataTableWidgetEditor : public WidgetEditorFrame {
  Q_OBJECT

 public:
  DataTableWidgetEditor(ui::VadavuvWidgetSpecV2 spec, db::DomainType domain, OnWidgetChanged onChanged,
                        WidgetControllerRegistry& controllers, QWidget* parent = nullptr);

  void setSpec(const ui::VadavuvWidgetSpecV2& spec);
  const ui::VadavuvWidgetSpecV2& spec() const { return spec_; }
  const DataTableConfiguration& configuration() const { return configuration_; }
  const std::vector<ui::VadavuvFilter>& filters() const { return filters_; }
  const ui::VadavuvTimeRange& timeRange() const { return timeRange_; }

  void saveFilters(const std::vector<ui::VadavuvFilter>& filters);
  void saveTimeRange(const ui::VadavuvTimeRange& range);
  // An empty field (none) keeps the limit.
  void saveMaxItems(std::optional<qint64> maxItems);
  void saveOrderBy(const QString& key);
  void saveOrderType(ui::OrderType type);
  void saveColumns(const QStringList& columns);
  void saveShowTags(bool show);

  FilterInput* filterInput() const { return filterInput_; }

 private:
  void saveOrdering();
  void resyncFromController();
  void refreshControls();

  ui::VadavuvWidgetSpecV2 spec_;
  db::DomainType domain_;
  OnWidgetChanged onChanged_;
  WidgetControllerRegistry& controllers_;
  std::vector<ui::VadavuvFilter> filters_;
  DataTableConfiguration configuration_;
  ui::VadavuvTimeRange timeRange_;
  FilterInput* filterInput_;
  ui::VadavuvTimeRangePicker* timeRangePicker_;
  OrderingSelector* ordering_;
  IntegrationAwareColumnSelector* columns_;
  ui::VadavuvCheckbox* showTags_;
};

}  // namespace vadavuv::ui::components
