#pragma once

#include "utils/observable.h"
#include "common_components/data_display/widget_state_view.h"
#include "utils/json.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::core {
struct QueryTag;
}
namespace vadavuv::ui {
class VadavuvDataTable;
struct DataTableValueReader;
struct VadavuvDataTableTag;
}

namespace vadavuv::ui::components {

class DataTableWithDataQueryController;

inline constexpr const char* kNoTableRowsText = "No data available";

// How the table reads the engine's date-time values, a row's date and the names among its cells.
ui::DataTableValueReader queryRowDateReader();
// A cell's shown text where the stored value stands for a name: a session's sport by the app's
// name for it, an integration's key ("polar", under any "...integration" key) by its display
// name ("Polar"); none for any other cell.
std::optional<QString> queryNameCellText(const QString& key, const Json& value);
// The tags as the table shows them: name, parsed colour (grey when unreadable), the session id.
std::vector<ui::VadavuvDataTableTag> dataTableTagsOf(const std::vector<core::QueryTag>& tags);

// The table widget's content: its controller's rows in the sortable data table with tag chips
// and, when a builder is given, a row menu; the spinner on the first load, "No data available"
// for an empty result.
class DataTableWithDataQuery : public WidgetStateView {
  Q_OBJECT

 public:
  using MenuBuilder = std::function<std::vector<ui::VadavuvMenuItem>(const Json& row)>;

  // `onRowTap` gets a tapped row (a dashboard tile opens the night or session behind it).
  DataTableWithDataQuery(std::shared_ptr<DataTableWithDataQueryController> controller, MenuBuilder menuBuilder = {},
                         QWidget* parent = nullptr, std::function<void(const Json& row)> onRowTap = {});
  ~DataTableWithDataQuery() override;

  ui::VadavuvDataTable* table() const { return table_; }
  const std::shared_ptr<DataTableWithDataQueryController>& controller() const { return controller_; }

 private:
  void refresh();
  QStringList shownColumns() const;

  std::shared_ptr<DataTableWithDataQueryController> controller_;
  std::vector<Subscription> subscriptions_;
  ui::VadavuvDataTable* table_;
  bool loadedOnce_ = false;
};

}  // namespace vadavuv::ui::components
