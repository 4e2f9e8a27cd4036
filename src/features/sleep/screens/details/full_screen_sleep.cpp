#include "features/sleep/screens/details/full_screen_sleep.h"

#include "features/activity/screens/widgets/activity_card.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/training/screens/components/training_session_card.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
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
  if (loadActivities_) {
    auto* days = new QFutureWatcher<std::vector<activity::DailyActivity>>(this);
    connect(days, &QFutureWatcher<std::vector<activity::DailyActivity>>::finished, this, [this, days, key] {
      days->deleteLater();
      if (loadedFor_ != key) return;
      try {
        auto found = days->result();
        // Oura's day before Polar's before Garmin's; nothing found keeps the card away.
        if (found.empty()) return;
        activity_ = std::move(found.front());
      } catch (...) {
        return;  // the column keeps what it had
      }
      Q_EMIT changed();
    });
    days->setFuture(loadActivities_(start, sleep.date));
  }
  if (!load_) return;
  auto* watcher = new QFutureWatcher<std::vector<training::TrainingSession>>(this);
  connect(watcher, &QFutureWatcher<std::vector<training::TrainingSession>>::finished, this, [this, watcher, key] {
    watcher->deleteLater();
    if (loadedFor_ != key) return;  // another night took the page meanwhile
    try {
      sessions_ = watcher->result();
    } catch (...) {
      return;  // the list keeps what it had
    }
    Q_EMIT changed();
  });
  watcher->setFuture(load_(start, sleep.date));
}

FullScreenSleep::FullScreenSleep(Sleep sleep, std::shared_ptr<FullScreenSleepController> controller,
                                 std::shared_ptr<SleepChartsController> charts, OpenDailyActivity openActivity,
                                 QWidget* parent)
    : QWidget(parent), sleep_(std::move(sleep)), controller_(std::move(controller)),
      openActivity_(std::move(openActivity)) {
  setObjectName(QStringLiteral("fullScreenSleep"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  details_ = new SleepDetails(sleep_, std::move(charts), this);
  details_->setMaximumWidth(1000);
  row->addWidget(details_, 3);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setMaximumWidth(600);
  column_ = new QWidget(scroll);
  columnLayout_ = new QVBoxLayout(column_);
  columnLayout_->setContentsMargins(8, 8, 8, 8);
  scroll->setWidget(column_);
  row->addWidget(scroll, 2, Qt::AlignTop);
  if (controller_) {
    connect(controller_.get(), &FullScreenSleepController::changed, this, [this] { refresh(); });
    controller_->setSleep(sleep_);
  }
  refresh();
}

activity::ActivityCard* FullScreenSleep::activityCard() const {
  for (auto* card : column_->findChildren<activity::ActivityCard*>())
    if (columnLayout_->indexOf(card) >= 0) return card;
  return nullptr;
}

int FullScreenSleep::sessionCardCount() const {
  return static_cast<int>(column_->findChildren<training::TrainingSessionCard*>().size());
}

void FullScreenSleep::refresh() {
  while (auto* item = columnLayout_->takeAt(0)) {
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
  auto* caption = new QLabel(QString::fromLatin1(kPreviousDayActivityCaption), column_);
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
