#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "core/tag_source.h"
#include "utils/date_time_range.h"
#include "utils/json.h"

#include <QStringList>

#include <vector>

namespace vadavuv::ui::components {

// The table widget's controller: the state its notifier mirrors. The table's own fetch comes
// with the table.
class DataTableWithDataQueryController : public AbstractVadavuvWidgetController {
  Q_OBJECT

 public:
  explicit DataTableWithDataQueryController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);

  Observable<std::vector<ui::VadavuvFilter>> filters;
  Observable<QStringList> columns;
  Observable<DateTimeRange> dateRange;  // the last 7 days up to now at first
  Observable<bool> showTags{true};
  Observable<std::vector<Json>> rows;
  Observable<std::vector<core::QueryTag>> tags;
  Observable<bool> isLoading{false};
};

}  // namespace vadavuv::ui::components
