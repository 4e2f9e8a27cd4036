#pragma once

#include "features/activity/model/daily_activity.h"
#include "features/sleep/model/sleep.h"
#include "features/training/model/session_model.h"
#include "utils/latest_answer.h"

#include <QFuture>
#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QResizeEvent;
class QScrollArea;
class QVBoxLayout;

namespace vadavuv::activity {
class ActivityCard;
}

namespace vadavuv::sleep {

class SleepChartsController;
class SleepDetails;

// The training sessions starting in a range.
using TrainingRangeLoader = std::function<QFuture<std::vector<training::TrainingSession>>(const QDateTime& start,
                                                                                        const QDateTime& end)>;

// The daily activity summaries of a range, Oura's first, then Polar's and Garmin's.
using ActivityRangeLoader = std::function<QFuture<std::vector<activity::DailyActivity>>(const QDateTime& start,
                                                                                       const QDateTime& end)>;

// The day before a night: its training sessions and its daily activity, loaded once per night.
class FullScreenSleepController : public QObject {
  Q_OBJECT

 public:
  explicit FullScreenSleepController(TrainingRangeLoader sessions, ActivityRangeLoader activities = {},
                                     QObject* parent = nullptr);

  // Starts the loads of the 24 hours up to the night's date; the same night again loads nothing.
  void setSleep(const Sleep& sleep);
  const std::vector<training::TrainingSession>& sessions() const { return sessions_; }
  // The first summary of the range, when it has any.
  const std::optional<activity::DailyActivity>& dailyActivity() const { return activity_; }
  int loadCount() const { return loads_; }

 Q_SIGNALS:
  void changed();

 private:
  TrainingRangeLoader load_;
  ActivityRangeLoader loadActivities_;
  std::vector<training::TrainingSession> sessions_;
  std::optional<activity::DailyActivity> activity_;
  std::optional<QString> loadedFor_;
  int loads_ = 0;
  LatestAnswer<std::vector<activity::DailyActivity>> days_;
  LatestAnswer<std::vector<training::TrainingSession>> sessionsAnswer_;
};

// A click on the day's activity card.
using OpenDailyActivity = std::function<void(const activity::DailyActivity&)>;

// A night's details beside the day before it: the details page on the left, the previous day's
// activity card and training sessions on the right.
class FullScreenSleep : public QWidget {
  Q_OBJECT

 public:
  FullScreenSleep(Sleep sleep, std::shared_ptr<FullScreenSleepController> controller,
                  std::shared_ptr<SleepChartsController> charts, OpenDailyActivity openActivity = {},
                  QWidget* parent = nullptr);

  SleepDetails* details() const { return details_; }
  FullScreenSleepController* controller() const { return controller_.get(); }
  // The previous day's activity card; null while there is none.
  activity::ActivityCard* activityCard() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  // Side by side on a wide window; on a phone-sized one the day before stands under the night,
  // each the window's width (side by side, both were cut to half a phone's width).
  void applyWidth();

  Sleep sleep_;
  std::shared_ptr<FullScreenSleepController> controller_;
  OpenDailyActivity openActivity_;
  SleepDetails* details_ = nullptr;
  QWidget* column_ = nullptr;
  QVBoxLayout* columnLayout_ = nullptr;
  QBoxLayout* row_ = nullptr;
  QScrollArea* columnScroll_ = nullptr;
};

}  // namespace vadavuv::sleep
