#include "common_components/data_table/data_table_with_data_query_controller.h"

namespace vadavuv::ui::components {

DataTableWithDataQueryController::DataTableWithDataQueryController(ui::VadavuvWidgetSpecV2 s, QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent) {
  const QDateTime now = QDateTime::currentDateTime();
  dateRange.set(DateTimeRange{now.addDays(-7), now});
}

}  // namespace vadavuv::ui::components
