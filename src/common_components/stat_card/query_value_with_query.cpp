/*
 * Redraws the stat card from its controller whenever one of the observed values changes. Each
 * notification runs the same refresh, which reads the whole state afresh and chooses between
 * error, loading and data.
 */
#include "common_components/stat_card/query_value_with_query.h"

#include "common_components/query/metric_query_runner.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/query_value/query_value_widget.h"

namespace vadavuv::ui::components {

QueryValueWithQuery::QueryValueWithQuery(std::shared_ptr<TextQueryWidgetController> controller, QWidget* parent)
    : WidgetStateView(parent), controller_(std::move(controller)) {
  display_ = new ui::QueryValueWidget({}, this);
  setContent(display_);
  auto& c = *controller_;
  // Generic because the observables carry different types; the value passed in is ignored. The
  // error text has no subscription of its own and is picked up when another value changes.
  const auto again = [this](const auto&) { refresh(); };
  subscriptions_.push_back(c.isLoading.listen(again));
  subscriptions_.push_back(c.hasError.listen(again));
  subscriptions_.push_back(c.failedDomains.listen(again));
  subscriptions_.push_back(c.result.listen(again));
  subscriptions_.push_back(c.metric.listen(again));
  subscriptions_.push_back(c.spec.listen(again));
  refresh();
}

QueryValueWithQuery::~QueryValueWithQuery() = default;

void QueryValueWithQuery::setUseImperialUnits(bool imperial) {
  imperial_ = imperial;
  refresh();
}

void QueryValueWithQuery::refresh() {
  const auto& c = *controller_;
  setNotice(failedDomainsNotice(c.failedDomains()));
  if (c.hasError()) {
    showError(c.errorMessage());
    return;
  }
  // A result already present stays on display during loading.
  if (c.isLoading() && !c.result()) {
    showLoading();
    return;
  }
  ui::QueryValueWidget::Values v;
  v.metric = c.metric().metric;
  v.title = c.spec().title;
  v.useImperialUnits = imperial_;
  // Without a result the value stays unset, which differs from 0; a result that is not a number is
  // shown as 0.
  if (const auto& r = c.result()) {
    v.value = r->resultValue.is_number() ? r->resultValue.get<double>() : 0.0;
    v.dataPointCount = r->itemCountForResult;
  }
  display_->setValues(v);
  showData();
}

}  // namespace vadavuv::ui::components

#include "moc_query_value_with_query.cpp"
