#pragma once

#include "features/activity/model/daily_activity.h"

#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>

class QVBoxLayout;

namespace vadavuv::activity {

// The seconds as whole minutes (halves away from zero) and " min": 89 s "1 min", 90 s "2 min".
QString activityMinutesText(qint64 seconds);
// Metres as kilometres with two decimals: 12340 "12.34".
QString activityKilometresText(qint64 metres);
// "oura" "Oura"; an empty or blank name unchanged.
QString activityProviderName(const QString& integration);

// The day's record behind one details page, kept by ActivityDetailsControllers for the rest of
// the process.
class ActivityDetailsController {
 public:
  explicit ActivityDetailsController(DailyActivity activity) : activity_(std::move(activity)) {}
  const DailyActivity& activity() const { return activity_; }
  // A day opened again after a sync changed it shows the new record.
  void setActivity(DailyActivity activity) { activity_ = std::move(activity); }
  bool hasActivityClasses() const { return !activity_.activityClasses.empty(); }

 private:
  DailyActivity activity_;
};

// The key of a day's controller: the date in milliseconds, "-" and the provider.
QString activityDetailsControllerTag(const DailyActivity& activity);

// The details pages' controllers, one per day and provider: the first one made is kept and
// takes the latest record of its day.
class ActivityDetailsControllers {
 public:
  // The kept controller of the day and provider, now holding `activity`; a new one when none is.
  std::shared_ptr<ActivityDetailsController> controllerFor(const DailyActivity& activity);
  // The kept controller of the day and provider; null when none is.
  std::shared_ptr<ActivityDetailsController> find(const DailyActivity& activity) const;

 private:
  std::map<QString, std::shared_ptr<ActivityDetailsController>> controllers_;
};

// One provider's day: score, steps, calories and distance, the steps and calories summaries,
// the time at each intensity and, when the provider sent them, the activity classes.
class ActivityDetailsView : public QWidget {
  Q_OBJECT

 public:
  // Takes the day's controller from `controllers`: an earlier one of the same day and provider is
  // kept and used, holding this record from now on. Without them the view keeps its own.
  ActivityDetailsView(const DailyActivity& activity, ActivityDetailsControllers* controllers,
                      QWidget* parent = nullptr);

  const std::shared_ptr<ActivityDetailsController>& controller() const { return controller_; }
  const DailyActivity& activity() const { return controller_->activity(); }
  // "Full Screen": the classes in a modal dialog of 80 % of the window.
  void showClassesFullScreen();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  void applyWidth();
  void addMetricItem(QWidget* row, const QString& label, const QString& value);
  void addDataRow(const QString& label, const QString& value);
  void addSectionDivider();
  void addSectionTitle(const QString& title, QWidget* trailing = nullptr);
  void addActivityTimeDistributionRows();

  std::shared_ptr<ActivityDetailsController> controller_;
  QWidget* content_ = nullptr;
  QVBoxLayout* column_ = nullptr;
};

}  // namespace vadavuv::activity
