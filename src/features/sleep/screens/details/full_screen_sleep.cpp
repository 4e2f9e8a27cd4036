#include "features/sleep/screens/details/full_screen_sleep.h"

#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/training/screens/components/training_session_card.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::sleep {

FullScreenSleepController::FullScreenSleepController(TrainingRangeLoader sessions, QObject* parent)
    : QObject(parent), load_(std::move(sessions)) {}

void FullScreenSleepController::setSleep(const Sleep& sleep) {
  const QString key = sleep.integration + QLatin1Char('|') + sleep.id;
  if (loadedFor_ == key) return;
  loadedFor_ = key;
  if (!load_) return;
  ++loads_;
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
  watcher->setFuture(load_(sleep.date.addSecs(-24 * 3600), sleep.date));
}

FullScreenSleep::FullScreenSleep(Sleep sleep, std::shared_ptr<FullScreenSleepController> controller,
                                 std::shared_ptr<SleepChartsController> charts, QWidget* parent)
    : QWidget(parent), sleep_(std::move(sleep)), controller_(std::move(controller)) {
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
  if (controller_)
    for (const auto& session : controller_->sessions())
      columnLayout_->addWidget(new training::TrainingSessionCard(session, nullptr, column_));
  columnLayout_->addStretch(1);
}

}  // namespace vadavuv::sleep
