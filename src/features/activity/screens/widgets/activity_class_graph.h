#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <vector>

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::activity {

// One minute of the day and the activity class in force then.
struct ActivityClassMinute {
  QDateTime time;
  int activityClass = 0;
};

// One point per minute from the first entry to the last (both included), each taking the class
// of the last entry at or before it. Entries need not lie on the first entry's minute grid: a
// class starts at the first minute at or after its entry.
std::vector<ActivityClassMinute> activityClassMinutes(const std::map<QDateTime, int>& classes);

// 0 "Non-wear", 1 "Resting", 2 "Sedentary", 3 "Low", 4 "Medium", 5 "High"; else "Unknown", grey.
QString activityClassLabel(int activityClass);
QColor activityClassColor(int activityClass);
// Whole hours, minutes and seconds, each at least two digits: "02:30:00".
QString activityClassDuration(qint64 seconds);
// The tooltip lines for the minute nearest `x` (milliseconds since the epoch): time since the
// first minute, clock time and "Activity: " with the class; none without minutes.
QStringList activityClassTooltipLines(const std::vector<ActivityClassMinute>& minutes, double x);

// A day's activity classes minute by minute, one band per class like a hypnogram, with a
// tooltip on a tap.
class ActivityClassGraph : public QWidget {
  Q_OBJECT

 public:
  explicit ActivityClassGraph(const std::map<QDateTime, int>& classes, QWidget* parent = nullptr);

  // Null when there is nothing to draw.
  ui::ChartView* chart() const { return chart_; }
  const std::vector<ActivityClassMinute>& minutes() const { return minutes_; }

 private:
  std::vector<ActivityClassMinute> minutes_;
  ui::ChartView* chart_ = nullptr;
};

}  // namespace vadavuv::activity
