#pragma once

#include <QDate>
#include <QWidget>

#include <vector>

namespace vadavuv::ui {

struct WeekCalendarDayHeaderData {
  QDate date;
  bool isToday = false;
};

// Weekday names over day numbers, one equal share per day after a leading gap (the time
// column's width); today is marked with the primary colour.
class WeekCalendarDayHeaderRow : public QWidget {
  Q_OBJECT

 public:
  explicit WeekCalendarDayHeaderRow(int leadingWidth = 60, QWidget* parent = nullptr);
  void setDays(std::vector<WeekCalendarDayHeaderData> days);
  const std::vector<WeekCalendarDayHeaderData>& days() const { return days_; }
  // "Mon" … "Sun" by position.
  static QString weekdayName(int index);
  QSize sizeHint() const override { return {600, 60}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int leadingWidth_;
  std::vector<WeekCalendarDayHeaderData> days_;
};

}  // namespace vadavuv::ui
