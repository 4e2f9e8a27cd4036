#include "features/sleep/screens/details/full_screen_sleep.h"
#include "l10n/texts/sleep_texts.h"

#include "features/activity/screens/widgets/activity_card.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/training/screens/components/training_session_card.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::sleep {

FullScreenSleepController::FullScreenSleepController(TrainingRangeLoader sessions, ActivityRangeLoader activities,
                                                     QObject* parent)
    : QObject(parent), load_(std::move(sessions)), loadActivities_(std::move(activities)) {}

void FullScreenSleepController::setSleep(const Sleep& sleep) {
  const QString key = sleep.integration + QLatin1Char('|') + sleep.id;
  if (loadedFor_ == key) return;
  loadedFor_ = key;
  const QDateTime start = sleep.date.addSecs(-24 * 3600);
  if (load_ || loadActivities_) ++loads_;
  // Another night taking the page meanwhile drops the answers for this one; a failed read
  // keeps what the column and the list had.
  if (loadActivities_) {
    days_.await(loadActivities_(start, sleep.date), [this](std::vector<activity::DailyActivity> found) {
      // Oura's day before Polar's before Garmin's; nothing found keeps the card away.
      if (found.empty()) return;
      activity_ = std::move(found.front());
      Q_EMIT changed();
    }, [](const QString&) {});
  }
  if (!load_) return;
  sessionsAnswer_.await(load_(start, sleep.date), [this](std::vector<training::TrainingSession> sessions) {
    sessions_ = std::move(sessions);
    Q_EMIT changed();
  }, [](const QString&) {});
}

FullScreenSleep::FullScreenSleep(Sleep sleep, std::shared_ptr<FullScreenSleepController> controller,
                                 std::shared_ptr<SleepChartsController> charts, OpenDailyActivity openActivity,
                                 QWidget* parent)
    : QWidget(parent), sleep_(std::move(sleep)), controller_(std::move(controller)),
      openActivity_(std::move(openActivity)) {
  setObjectName(QStringLiteral("fullScreenSleep"));
  row_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
  row_->setContentsMargins(0, 0, 0, 0);
  details_ = new SleepDetails(sleep_, std::move(charts), this);
  details_->setMaximumWidth(1000);
  row_->addWidget(details_, 3);
  auto* scroll = new QScrollArea(this);
  columnScroll_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setMaximumWidth(600);
  column_ = new QWidget(scroll);
  columnLayout_ = new QVBoxLayout(column_);
  columnLayout_->setContentsMargins(8, 8, 8, 8);
  scroll->setWidget(column_);
  // The column takes the page's height, its cards at the top: aligned to the top, it kept the
  // height of the caption alone and cut the cards that came with the loads.
  row_->addWidget(scroll, 2);
  applyWidth();
  if (controller_) {
    connect(controller_.get(), &FullScreenSleepController::changed, this, [this] { refresh(); });
    controller_->setSleep(sleep_);
  }
  refresh();
}

void FullScreenSleep::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidth();
}

void FullScreenSleep::applyWidth() {
  const bool phone = ui::app_layout::isMobileSize(static_cast<const QWidget*>(this));
  row_->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  details_->setMaximumWidth(phone ? QWIDGETSIZE_MAX : 1000);
  columnScroll_->setMaximumWidth(phone ? QWIDGETSIZE_MAX : 600);
  // Under the night, the day before takes a quarter of the height; it scrolls for more.
  row_->setStretchFactor(columnScroll_, phone ? 1 : 2);
}

activity::ActivityCard* FullScreenSleep::activityCard() const {
  for (auto* card : column_->findChildren<activity::ActivityCard*>())
    if (columnLayout_->indexOf(card) >= 0) return card;
  return nullptr;
}

void FullScreenSleep::refresh() {
  while (auto* item = columnLayout_->takeAt(0)) {
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
  auto* caption = new QLabel(l10n::uiText(l10n::SleepText::sleepPreviousDayActivity), column_);
  caption->setStyleSheet(QStringLiteral("font-size:16px; font-weight:500;"));
  columnLayout_->addWidget(caption);
  if (controller_ && controller_->dailyActivity())
    columnLayout_->addWidget(new activity::ActivityCard(*controller_->dailyActivity(), openActivity_, column_));
  if (controller_)
    for (const auto& session : controller_->sessions())
      columnLayout_->addWidget(new training::TrainingSessionCard(session, nullptr, column_));
  columnLayout_->addStretch(1);
}

}  // namespace vadavuv::sleep

#include "moc_full_screen_sleep.cpp"
