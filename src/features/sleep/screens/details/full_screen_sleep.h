#pragma once

#include "features/sleep/model/sleep.h"
#include "features/training/model/session_model.h"

#include <QFuture>
#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace vadavuv::sleep {

class SleepChartsController;
class SleepDetails;

// The training sessions starting in a range.
using TrainingRangeLoader = std::function<QFuture<std::vector<training::TrainingSession>>(const QDateTime& start,
                                                                                        const QDateTime& end)>;

// The day before a night: its training sessions, loaded once per night.
class FullScreenSleepController : public QObject {
  Q_OBJECT

 public:
  explicit FullScreenSleepController(TrainingRangeLoader sessions, QObject* parent = nullptr);

  // Starts the loads of the 24 hours up to the night's date; the same night again loads nothing.
  void setSleep(const Sleep& sleep);
  const std::vector<training::TrainingSession>& sessions() const { return sessions_; }
  int loadCount() const { return loads_; }

 Q_SIGNALS:
  void changed();

 private:
  TrainingRangeLoader load_;
  std::vector<training::TrainingSession> sessions_;
  std::optional<QString> loadedFor_;
  int loads_ = 0;
};

inline constexpr const char* kPreviousDayActivityCaption = "Previous day activity";

// A night's details beside the day before it: the details page on the left, the previous day's
// training sessions on the right.
class FullScreenSleep : public QWidget {
  Q_OBJECT

 public:
  FullScreenSleep(Sleep sleep, std::shared_ptr<FullScreenSleepController> controller,
                  std::shared_ptr<SleepChartsController> charts, QWidget* parent = nullptr);

  SleepDetails* details() const { return details_; }
  FullScreenSleepController* controller() const { return controller_.get(); }
  int sessionCardCount() const;

 private:
  void refresh();

  Sleep sleep_;
  std::shared_ptr<FullScreenSleepController> controller_;
  SleepDetails* details_ = nullptr;
  QWidget* column_ = nullptr;
  QVBoxLayout* columnLayout_ = nullptr;
};

}  // namespace vadavuv::sleep
