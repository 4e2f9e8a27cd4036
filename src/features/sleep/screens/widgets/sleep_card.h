#pragma once

#include "features/sleep/model/sleep.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::sleep {

// The 28-day averages by field ("hr_average", ...), or none when they could not be read.
using SleepAveragesLoader = std::function<QFuture<std::optional<std::map<QString, double>>>()>;
// Today's nights, latest end first; an error text when the read failed.
struct SleepDayLoad {
  std::vector<Sleep> sleeps;
  std::optional<QString> error;
};
using SleepDayLoader = std::function<QFuture<SleepDayLoad>()>;
using OpenFullScreenSleep = std::function<void(const Sleep&)>;

// "7h 35m" of whole seconds.
QString sleepCardDuration(qint64 seconds);

// A night at a glance: date, duration and provider, its heart rate, HRV, breathing and score
// against the 28-day averages, and a button to the full-screen view.
class SleepCard : public QWidget {
  Q_OBJECT

 public:
  SleepCard(Sleep sleep, SleepAveragesLoader averages, OpenFullScreenSleep openFullScreen, QWidget* parent = nullptr);

  const Sleep& sleep() const { return sleep_; }
  ui::VadavuvIconButton* openButton() const { return open_; }

 Q_SIGNALS:
  void averagesLoaded();

 private:
  void showAverages(const std::optional<std::map<QString, double>>& averages);

  Sleep sleep_;
  QStackedLayout* stack_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* figuresRow_ = nullptr;
  ui::VadavuvIconButton* open_ = nullptr;
};

// The dashboard's Recent Sleep card: the latest night of today's calendar day, loaded once.
class SleepCardWithFuture : public QWidget {
  Q_OBJECT

 public:
  enum class State { loading, failed, empty, loaded };
  SleepCardWithFuture(SleepDayLoader today, SleepAveragesLoader averages, OpenFullScreenSleep openFullScreen,
                      QWidget* parent = nullptr);

  State state() const { return state_; }
  SleepCard* card() const { return card_; }
  QString statusText() const;

 Q_SIGNALS:
  void loaded();

 private:
  State state_ = State::loading;
  QStackedLayout* stack_;
  QLabel* status_;
  SleepCard* card_ = nullptr;
};

}  // namespace vadavuv::sleep
