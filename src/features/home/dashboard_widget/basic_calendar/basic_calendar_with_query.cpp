#include "features/home/dashboard_widget/basic_calendar/basic_calendar_with_query.h"

#include "features/home/dashboard_widget/basic_calendar/basic_calendar_query_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_widget.h"

#include <QDate>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vadavuv::home {
namespace {

// The values and the texts they are written in (a changed unit writes the same value anew).
bool sameMetrics(const ui::MetricsByDay& a, const ui::MetricsByDay& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && std::equal(x.second.begin(), x.second.end(), y.second.begin(), y.second.end(),
                                            [](const auto& m, const auto& n) { return m == n && m.text == n.text; });
  });
}

}  // namespace

BasicCalendarWithQuery::BasicCalendarWithQuery(std::shared_ptr<BasicCalendarQueryController> controller, QWidget* parent)
    : WidgetStateView(parent), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("basicCalendarWidgetContent"));
  page_ = new QWidget(this);
  auto* layout = new QVBoxLayout(page_);
  layout->setContentsMargins(0, 0, 0, 0);
  setContent(page_);
  const auto again = [this](const auto&) { refresh(); };
  subscriptions_.push_back(controller_->isLoading.listen(again));
  subscriptions_.push_back(controller_->hasError.listen(again));
  subscriptions_.push_back(controller_->sessionsByDay.listen(again));
  subscriptions_.push_back(controller_->dailyMetrics.listen(again));
  refresh();
}

BasicCalendarWithQuery::~BasicCalendarWithQuery() = default;

void BasicCalendarWithQuery::refresh() {
  // New data (an import, a sync) while the user reads a day's popup or a hover card: the
  // calendar under it stays until it closes, then shows the newest answer.
  if (calendar_) {
    if (QWidget* open = calendar_->openOverlay()) {
      if (waitingOn_ != open) {
        waitingOn_ = open;
        // Queued: the popup is mid-destruction when it reports.
        connect(open, &QObject::destroyed, this, [this] {
          waitingOn_ = nullptr;
          refresh();
        }, Qt::QueuedConnection);
      }
      return;
    }
  }
  const auto& c = *controller_;
  if (showLoadingOrError(c)) return;
  // A fetch again that answers what is drawn (a refresh after a change elsewhere in the store)
  // keeps the calendar: built anew it would drop the block under the pointer and its card.
  if (calendar_ && calendar_->anchor() == c.anchor() && calendar_->configuration() == c.configuration() &&
      calendar_->sessions() == c.sessionsByDay() && sameMetrics(calendar_->metrics(), c.dailyMetrics()) &&
      calendar_->dayTags() == c.tagsByDay() && calendar_->today() == QDate::currentDate()) {
    showData();
    return;
  }
  // New data for the period shown (the metrics' answer after the sessions', a sync) keeps the
  // week's display menu as the user left it; another period starts it afresh.
  std::optional<ui::BasicCalendarWidget::WeekDisplay> display;
  if (calendar_) {
    if (calendar_->anchor() == c.anchor()) display = calendar_->weekDisplay();
    calendar_->closeOverlay();
    page_->layout()->removeWidget(calendar_);
    // Out of sight at once: it would be drawn under the new one until its deletion runs.
    calendar_->hide();
    calendar_->deleteLater();
  }
  std::weak_ptr<BasicCalendarQueryController> weak = controller_;
  QPointer<BasicCalendarWithQuery> self(this);
  // The calendar that reported is replaced by the new period's; let its press finish first.
  auto go = [weak, self](const QDate& day) {
    QTimer::singleShot(0, self.data(), [weak, day] {
      if (auto ctl = weak.lock()) ctl->showPeriod(day);
    });
  };
  calendar_ = new ui::BasicCalendarWidget(c.configuration(), c.sessionsByDay(), c.dailyMetrics(), c.anchor(),
                                          {go, go, go}, page_);
  calendar_->setDayTags(c.tagsByDay());
  if (display) calendar_->setWeekDisplay(*display);
  page_->layout()->addWidget(calendar_);
  showData();
}

}  // namespace vadavuv::home

#include "moc_basic_calendar_with_query.cpp"
