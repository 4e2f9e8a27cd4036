#pragma once

#include "features/activity/model/daily_activity.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace vadavuv::activity {

// A day's activity at a glance: the date and "Activity Summary", then steps, total calories and
// score. With an open action a click on the card runs it.
class ActivityCard : public QWidget {
  Q_OBJECT

 public:
  explicit ActivityCard(DailyActivity activity, std::function<void(const DailyActivity&)> open = {},
                        QWidget* parent = nullptr);

  const DailyActivity& activity() const { return activity_; }
  // The header texts, then each figure as "label: value".
  QStringList texts() const { return texts_; }
  void activate();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  DailyActivity activity_;
  std::function<void(const DailyActivity&)> open_;
  QStringList texts_;
};

}  // namespace vadavuv::activity
