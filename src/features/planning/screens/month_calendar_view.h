#pragma once

#include "features/planning/screens/planning_screen_context.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QWidget>

#include <vector>

class QGridLayout;

namespace vadavuv::ui {
class VadavuvTextButton;
}

namespace vadavuv::planning {

struct MonthStripData {
  QString label;
  QColor color;
  bool isPlanned = false;
};

// One day of the shown month: its number, the linked/total count on past days, a strip per
// planned and performed session. Click: the day's timeline; right-click: its menu; a dropped
// template opens the scheduling dialog at 09:00.
class MonthDayWidget : public QWidget {
  Q_OBJECT

 public:
  MonthDayWidget(const QDate& date, const PlanningScreenContext& ctx, QWidget* parent = nullptr);

  // A strip is a bar with its session's title in it, under the day's number.
  static constexpr int kStripTop = 4 + 14 + 3;
  static constexpr int kStripHeight = 14;
  static constexpr int kStripGap = 2;
  static constexpr int kStripTextPx = 10;

  QDate date() const { return date_; }
  // The label of the strip at height `y` of the cell, empty where there is none.
  QString stripTextAt(int y) const;
  // What a drop of `payload` does (tests call it instead of a drag).
  void dropPayload(const PlanningDragPayload& payload);
  void openDay();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showContextMenu(const QPoint& globalPos);
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QDate date_;
  PlanningScreenContext ctx_;
  std::vector<MonthStripData> strips_;
  QString completion_;
  QColor completionColor_;
  bool dragOver_ = false;
  bool hovered_ = false;
};

// Six weeks of day cells from the Monday on or before the month's first day, with "W"-number
// buttons on the left when asked.
class MonthCalendarView : public QWidget {
  Q_OBJECT

 public:
  MonthCalendarView(const PlanningScreenContext& ctx, bool showWeekButtons, QWidget* parent = nullptr);
  const std::vector<MonthDayWidget*>& cells() const { return cells_; }

 private:
  void rebuild();
  PlanningScreenContext ctx_;
  bool showWeekButtons_;
  QGridLayout* grid_ = nullptr;
  std::vector<MonthDayWidget*> cells_;
  std::vector<QWidget*> fillers_;
  std::vector<ui::VadavuvTextButton*> weekButtons_;
  quint64 templatesRevision_ = 0;
};

// One day as a timeline of 24 hourly slots: drag a session to another hour, drop a template, or
// click an hour to schedule.
class DayDetailDialog : public QDialog {
  Q_OBJECT

 public:
  DayDetailDialog(const QDate& date, const PlanningScreenContext& ctx, QWidget* parent = nullptr);
  static QString titleFor(const QDate& date);
  QWidget* dayColumn() const { return column_; }
  int exec() override;

 private:
  QWidget* column_ = nullptr;
};

}  // namespace vadavuv::planning
