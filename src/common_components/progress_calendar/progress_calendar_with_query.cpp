/*
 * Shows a controller's days as a calendar that is built anew at each refresh with data. Clicks on
 * its navigation go through onRange to the controller's showRange(), whose fetch changes the
 * observables and so leads back to refresh(). The old calendar is replaced during that refresh,
 * which is why the click is handed on with a delay.
 */
#include "common_components/progress_calendar/progress_calendar_with_query.h"

#include "common_components/progress_calendar/progress_calendar_with_query_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

ProgressCalendarWithQuery::ProgressCalendarWithQuery(std::shared_ptr<ProgressCalendarWithQueryController> controller,
                                                     QWidget* parent)
    : WidgetStateView(parent), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("progressCalendarWidgetContent"));
  page_ = new QWidget(this);
  auto* layout = new QVBoxLayout(page_);
  layout->setContentsMargins(0, 0, 0, 0);
  setContent(page_);
  const auto again = [this](const auto&) { refresh(); };
  // configuration and dateRange are not listened to; their current values are read when one of
  // these leads to a refresh.
  subscriptions_.push_back(controller_->isLoading.listen(again));
  subscriptions_.push_back(controller_->hasError.listen(again));
  subscriptions_.push_back(controller_->calendarInputs.listen(again));
  subscriptions_.push_back(controller_->failedDomains.listen(again));
  refresh();
}

ProgressCalendarWithQuery::~ProgressCalendarWithQuery() = default;

void ProgressCalendarWithQuery::refresh() {
  const auto& c = *controller_;
  setNotice(failedDomainsNotice(c.failedDomains()));
  // Returns before the old calendar is touched, so calendar_ stays valid while loading.
  if (showLoadingOrError(c)) return;
  std::vector<ui::ProgressCalendarInput> inputs;
  for (const auto& in : c.calendarInputs()) {
    ui::ProgressCalendarInput day;
    day.date = in.date;
    day.value = in.value;
    day.limitType = in.limitType;
    for (const auto& t : in.tags) day.tags.push_back({t.name(), t.color});
    inputs.push_back(std::move(day));
  }
  if (calendar_) {
    // deleteLater() waits for the event loop, so the old calendar has to leave the layout at once
    // to make room for the new one.
    page_->layout()->removeWidget(calendar_);
    calendar_->deleteLater();
  }
  // The calendar keeps the callback, and a weak pointer there does not prolong the controller's
  // life.
  std::weak_ptr<ProgressCalendarWithQueryController> weak = controller_;
  QPointer<ProgressCalendarWithQuery> self(this);
  auto onRange = [weak, self](const QDateTime& start, const QDateTime& end) {
    // The view that reported is replaced by the new period's; let its click finish first.
    QTimer::singleShot(0, self.data(), [weak, start, end] {
      if (auto c = weak.lock()) c->showRange({start, end});
    });
  };
  calendar_ = new ui::ProgressCalendarWidget(c.configuration(), std::move(inputs), c.dateRange(), onRange, page_);
  page_->layout()->addWidget(calendar_);
  showData();
}

}  // namespace vadavuv::ui::components

#include "moc_progress_calendar_with_query.cpp"
