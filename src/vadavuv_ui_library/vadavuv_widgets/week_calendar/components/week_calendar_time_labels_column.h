#pragma once

#include <QWidget>

namespace vadavuv::ui {

// The start of each slot of a day ("00:00" … "23:30"), right-aligned, one label per slot.
class WeekCalendarTimeLabelsColumn : public QWidget {
  Q_OBJECT

 public:
  WeekCalendarTimeLabelsColumn(int slotMinutes, qreal slotHeight, qreal fontSize, int width = 60, qreal opacity = 0.5,
                               QWidget* parent = nullptr);
  static QString slotLabel(int minutesOfDay);
  int slotCount() const { return 1440 / slotMinutes_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int slotMinutes_;
  qreal slotHeight_;
  qreal fontSize_;
  qreal opacity_;
};

}  // namespace vadavuv::ui
