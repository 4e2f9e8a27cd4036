/*
 * Mirrors a table controller's observables into plain members that a view can read. The
 * constructor looks the controller up by the widget's id and pairs each observable with a member;
 * a refresh is passed on to the controller, whose results come back through the same pairs. Rows
 * and tags are compared with the two functions here.
 */
#include "common_components/data_table/list_widget_state_notifier.h"

#include "common_components/controller_utils/widget_controller_registry.h"

namespace vadavuv::ui::components {

// Row order counts: the same rows in another order are unequal. Rows that are not objects are
// compared as whole values.
bool tableRowsEqual(const std::vector<Json>& a, const std::vector<Json>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Json& left = a[i];
    const Json& right = b[i];
    if (!left.is_object() || !right.is_object()) {
      if (left != right) return false;
      continue;
    }
    // With equal sizes, finding every left key on the right proves that the key sets match, so no
    // second pass from the right is needed.
    if (left.size() != right.size()) return false;
    for (auto it = left.begin(); it != left.end(); ++it) {
      auto other = right.find(it.key());
      if (other == right.end() || *other != it.value()) return false;
    }
  }
  return true;
}

bool tagIdsEqual(const std::vector<core::QueryTag>& a, const std::vector<core::QueryTag>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id) return false;
  }
  return true;
}

ListWidgetStateNotifier::ListWidgetStateNotifier(WidgetControllerRegistry& controllers, const ui::VadavuvWidgetSpecV2& spec,
                                                 QObject* parent)
    : WidgetStateNotifier(spec, parent),
      controller_(getWidgetController<DataTableWithDataQueryController>(controllers, spec.id)) {
  // The shared pointer taken above keeps the controller, and with it the mirrored observables,
  // alive as long as this object.
  auto& c = *controller_;
  mirror(c.isLoading, isLoading_);
  mirror(c.rows, rows_, tableRowsEqual);
  mirror(c.tags, tags_, tagIdsEqual);
  mirror(c.columns, columns_);
  mirror(c.showTags, showTags_);
  mirror(c.dateRange, dateRange_);
  mirror(c.filters, filters_);
}

void ListWidgetStateNotifier::refresh() {
  if (controller_) controller_->fetchData();
}

}  // namespace vadavuv::ui::components

#include "moc_list_widget_state_notifier.cpp"
