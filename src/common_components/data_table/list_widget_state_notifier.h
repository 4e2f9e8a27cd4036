#pragma once

#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/widget_state/widget_state_notifier.h"

#include <memory>

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}

namespace vadavuv::ui::components {

// The table's view state. Throws when no table controller is registered under the widget's id.
class ListWidgetStateNotifier : public WidgetStateNotifier {
  Q_OBJECT

 public:
  ListWidgetStateNotifier(WidgetControllerRegistry& controllers, const ui::VadavuvWidgetSpecV2& spec, QObject* parent = nullptr);

  bool isLoading() const { return isLoading_; }
  const std::vector<Json>& rows() const { return rows_; }
  const std::vector<core::QueryTag>& tags() const { return tags_; }
  const QStringList& columns() const { return columns_; }
  bool showTags() const { return showTags_; }
  const DateTimeRange& dateRange() const { return dateRange_; }
  const std::vector<ui::VadavuvFilter>& filters() const { return filters_; }

  // Starts the table's fetch again without waiting for it.
  void refresh();

 private:
  std::shared_ptr<DataTableWithDataQueryController> controller_;
  bool isLoading_ = false;
  std::vector<Json> rows_;
  std::vector<core::QueryTag> tags_;
  QStringList columns_;
  bool showTags_ = true;
  DateTimeRange dateRange_;
  std::vector<ui::VadavuvFilter> filters_;
};

// Same length, and at each index rows with the same keys holding equal values.
bool tableRowsEqual(const std::vector<Json>& a, const std::vector<Json>& b);
// Same length and the same tag id at every index; colours and names take no part.
bool tagIdsEqual(const std::vector<core::QueryTag>& a, const std::vector<core::QueryTag>& b);

}  // namespace vadavuv::ui::components
