/*
 * Shows a controller's state as a notice plus one of loading, error, empty or graph. Every
 * subscription leads to the same refresh, which reads the whole state again, so the order in which
 * the controller sets its values does not matter for the final picture.
 */
#include "common_components/clock_graph/clock_graph_with_query.h"

#include "common_components/clock_graph/clock_graph_with_query_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_widget.h"

namespace vadavuv::ui::components {

ClockGraphWithQuery::ClockGraphWithQuery(std::shared_ptr<ClockGraphWithQueryController> controller, QWidget* parent)
    : WidgetStateView(parent), controller_(std::move(controller)) {
  graph_ = new ui::ClockGraphWidget(controller_->config(), {}, {}, this);
  setContent(graph_);
  auto& c = *controller_;
  const auto again = [this](const auto&) { refresh(); };
  subscriptions_.push_back(c.isLoading.listen(again));
  subscriptions_.push_back(c.hasError.listen(again));
  subscriptions_.push_back(c.failedDomains.listen(again));
  subscriptions_.push_back(c.data.listen(again));
  subscriptions_.push_back(c.legendItems.listen(again));
  subscriptions_.push_back(c.config.listen(again));
  // The controller may already hold data from before this view was built, so its present state is
  // drawn without waiting for a change.
  refresh();
}

ClockGraphWithQuery::~ClockGraphWithQuery() = default;

void ClockGraphWithQuery::refresh() {
  const auto& c = *controller_;
  // Set before the early returns, so the notice about failed domains is updated in the loading,
  // error and empty states too.
  setNotice(failedDomainsNotice(c.failedDomains()));
  if (showLoadingOrError(c)) return;
  if (c.data().empty()) {
    showEmpty(l10n::uiText(l10n::CommonText::clockGraphNoData));
    return;
  }
  graph_->setContent(c.config(), c.data(), c.legendItems());
  showData();
}

}  // namespace vadavuv::ui::components

#include "moc_clock_graph_with_query.cpp"
