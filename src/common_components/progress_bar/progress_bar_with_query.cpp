/*
 * Draws a controller's progress as a bar or as a ring, both built once on a shared page. Changes
 * in the controller's observables lead to refresh(), which reads the state afresh instead of using
 * the value it was notified with. It settles the notice first, then loading or error, then the
 * empty text, and only then fills the shape that showsRing() picks.
 */
#include "common_components/progress_bar/progress_bar_with_query.h"

#include "common_components/progress_bar/progress_bar_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_widgets/circular_progress/circular_progress_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_bar/progress_bar_widget.h"

#include <QVBoxLayout>

namespace vadavuv::ui::components {

ProgressBarWithQuery::ProgressBarWithQuery(std::shared_ptr<ProgressBarController> controller, QWidget* parent)
    : WidgetStateView(parent), controller_(std::move(controller)) {
  page_ = new QWidget(this);
  auto* layout = new QVBoxLayout(page_);
  layout->setContentsMargins(0, 0, 0, 0);
  bar_ = new ui::ProgressBarWidget(0, 0, std::nullopt, page_);
  ring_ = new ui::CircularProgressWidget(0, 0, std::nullopt, ui::CircularProgressWidget::Options{true, 120, 12}, page_);
  layout->addStretch(1);
  layout->addWidget(bar_);
  layout->addWidget(ring_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  setContent(page_);
  auto& c = *controller_;
  const auto again = [this](const auto&) { refresh(); };
  subscriptions_.push_back(c.isLoading.listen(again));
  subscriptions_.push_back(c.hasError.listen(again));
  subscriptions_.push_back(c.failedDomains.listen(again));
  subscriptions_.push_back(c.currentValue.listen(again));
  subscriptions_.push_back(c.target.listen(again));
  subscriptions_.push_back(c.metric.listen(again));
  subscriptions_.push_back(c.progressType.listen(again));
  subscriptions_.push_back(c.spec.listen(again));
  // Shows what the controller already holds, without waiting for its next change.
  refresh();
}

ProgressBarWithQuery::~ProgressBarWithQuery() = default;

bool ProgressBarWithQuery::showsRing() const { return controller_->progressType() == ProgressWidgetType::circular; }

void ProgressBarWithQuery::refresh() {
  const auto& c = *controller_;
  setNotice(failedDomainsNotice(c.failedDomains()));
  // The reason goes on a second line; without one the message stands alone, with no trailing line
  // break.
  const QString error = c.errorReason().isEmpty() ? c.errorMessage() : c.errorMessage() + QLatin1Char('\n') + c.errorReason();
  if (showLoadingOrError(c.isLoading(), c.hasError(), error)) return;
  // Only presence is tested, so a target of 0 still draws. The dereferences below rely on this
  // check.
  if (!c.metric() || c.metric()->isEmpty() || !c.target()) {
    showEmpty(l10n::uiText(l10n::CommonText::progressBarNoData));
    return;
  }
  // Stays empty when the document's presentation is of another kind.
  std::optional<ui::LimitType> limit;
  if (const auto* p = c.spec().presentation.as<ui::ProgressBarPresentation>()) limit = p->limitType;
  const bool circular = showsRing();
  bar_->setVisible(!circular);
  ring_->setVisible(circular);
  if (circular) {
    ring_->setValues(c.currentValue(), *c.target(), limit);
  } else {
    // Value and target are in the metric's stored unit: a distance goal reads "42.0 km / 100.0 km"
    // (or miles), not the metres' "42.0k".
    const QString metric = *c.metric();
    if (ui::hasVariableDisplayUnit(metric)) {
      bar_->setValueFormatter([metric](double x) { return ui::attemptToFormatVariableData(metric, x); });
    } else {
      // The bar is reused across metrics, so a formatter left by an earlier distance metric has to
      // be cleared here.
      bar_->setValueFormatter({});
    }
    bar_->setValues(c.currentValue(), *c.target(), limit);
  }
  showData();
}

}  // namespace vadavuv::ui::components

#include "moc_progress_bar_with_query.cpp"
