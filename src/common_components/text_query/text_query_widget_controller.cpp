/*
 * Gives the stat card's state its starting date range.
 */
#include "common_components/text_query/text_query_widget_controller.h"

namespace vadavuv::ui::components {

namespace {
// Reads the clock once, so start and end lie exactly the given number of calendar days apart.
DateTimeRange lastDays(int days) {
  const QDateTime now = QDateTime::currentDateTime();
  return DateTimeRange{now.addDays(-days), now};
}
}  // namespace

TextQueryWidgetController::TextQueryWidgetController(ui::VadavuvWidgetSpecV2 s, QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent), dateRange(lastDays(30)) {}

}  // namespace vadavuv::ui::components
