#pragma once

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/planned_session_hover_overlay.h"
#include "features/planning/screens/planning_screen_context.h"

#include <QDate>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

class QScrollArea;
class QTimer;
class QVariantAnimation;

namespace vadavuv::planning {


struct TimeSlotInfo {
  int slotCount = 24;
  int slotMinutes = 60;
  double slotHeight = 60;
  // From the height the timeline may take: 48 half-hour slots of 80 px from 3,840 px on, else
  // 24 hourly slots of 60 px.
  static TimeSlotInfo forAvailableHeight(double height);
  bool operator==(const TimeSlotInfo&) const = default;
};

// Whether a time lies in the slot that starts at `slotStart` (same hour; in half-hour slots
// minutes from the slot's up to, not including, 30 later).
bool fallsInSlot(const QDateTime& time, const QDateTime& slotStart, int slotMinutes);

// A planned session's block: draggable, a card after the pointer rests 400 ms, a menu on a
// right-click ("Link Session", "Edit Time", "Delete").
class HoverableSessionWidget : public QWidget {
  Q_OBJECT

 public:
  HoverableSessionWidget(PlannedTrainingSession session, TrainingSessionTemplate t, bool linked, double fontSize,
                         const TimeSlotInfo& slot, const PlanningScreenContext& ctx, QWidget* parent = nullptr);
  ~HoverableSessionWidget() override;

  // The planning state's record of this block's session as it is now (a background export may
  // have stored a Garmin schedule id since the block was drawn), else the one it was drawn with.
  PlannedTrainingSession session() const;
  static constexpr qreal kHoverScale = 1.03;
  static constexpr int kScaleMs = 150;
  // Drawn at 1.03 while the pointer is on the block, 1 otherwise, reached over 150 ms.
  // 0.3 while the block is dragged (the copy left in its slot); 1 otherwise.
  qreal dragOpacity() const;
  // While dragged the block stays as a faded copy: the surface colour at 30 %, a 2-px border in
  // the status colour at 50 %, the title on up to two lines (one in slots under 40 px).
  void setDragging(bool dragging);
  bool isDragging() const { return dragging_; }
  PlanningDragFeedback dragFeedback(const QPoint& grab) const;
  PlannedSessionHoverOverlay* openCard() const { return card_.data(); }
  void showHoverCard();
  void removeHoverCard();
  void deleteSession();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showContextMenu(const QPoint& globalPos);
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildTagRow();
  PlannedTrainingSession session_;
  TrainingSessionTemplate template_;
  bool linked_;
  double fontSize_;
  PlanningScreenContext ctx_;
  void animateScaleTo(qreal target);
  QTimer* hoverTimer_ = nullptr;
  QVariantAnimation* scaleAnimation_ = nullptr;
  qreal scale_ = 1.0;
  QPointer<PlannedSessionHoverOverlay> card_;
  // The block closes its card itself (a tap, a drag): no new rest starts.
  bool closingOwnCard_ = false;
  bool hovered_ = false;
  bool dragging_ = false;
  double slotHeight_ = 60;
  QPoint pressPos_;
  bool pressed_ = false;
  // The template's tags under the title, in slots of 60 px and more; none otherwise.
  QWidget* tagRow_ = nullptr;
};

// One slot of a day column: drop target, click to schedule, the blocks of its sessions side by
// side (every planned session in it; the performed ones only when none is planned).
class WeekSlot : public QWidget {
  Q_OBJECT

 public:
  WeekSlot(const QDateTime& slotTime, const TimeSlotInfo& info, const PlanningScreenContext& ctx, bool reportHover,
           QWidget* parent = nullptr);
  QDateTime slotTime() const { return slotTime_; }
  void addPlanned(const CalendarPlannedSessionItem& item);
  void addPerformed(const CalendarTrainingSessionItem& item);
  bool hasSession() const { return hasSession_; }
  // What a drop of `payload` does (tests call it instead of a drag).
  void dropPayload(const PlanningDragPayload& payload);
  // Whether the slot shows the pointer's highlight (and its "+" when empty). One slot at most
  // does: lighting one puts out the last.
  bool isHovered() const { return hovered_; }
  void setHovered(bool hovered);
  // After `area` moved under a resting pointer: the slot under the pointer is lit, or none.
  static void followPointer(QWidget* area);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QDateTime slotTime_;
  TimeSlotInfo info_;
  PlanningScreenContext ctx_;
  bool reportHover_;
  bool hasSession_ = false;
  bool hasPlanned_ = false;
  bool hovered_ = false;
  bool dragOver_ = false;
  QColor sessionColor_;
};

// A day's timeline of slots.
class WeekDayColumn : public QWidget {
  Q_OBJECT

 public:
  WeekDayColumn(const QDate& date, const TimeSlotInfo& info, const PlanningScreenContext& ctx,
                const std::vector<CalendarPlannedSessionItem>& planned,
                const std::vector<CalendarTrainingSessionItem>& performed, bool reportHover, QWidget* parent = nullptr);
  QDate date() const { return date_; }
  const std::vector<WeekSlot*>& slots() const { return slots_; }

 private:
  QDate date_;
  std::vector<WeekSlot*> slots_;
};

// The calendar's current week: a header of days, the time column and seven day columns.
class WeekCalendarView : public QWidget {
  Q_OBJECT

 public:
  explicit WeekCalendarView(const PlanningScreenContext& ctx, QWidget* parent = nullptr);
  const std::vector<WeekDayColumn*>& columns() const { return columns_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  PlanningScreenContext ctx_;
  TimeSlotInfo info_;
  QWidget* header_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  std::vector<WeekDayColumn*> columns_;
  bool scrolledOnce_ = false;
  quint64 templatesRevision_ = 0;
  // The planned sessions shown (id and time): one not shown before was just scheduled or moved.
  QSet<QString> shownPlans_;
};

}  // namespace vadavuv::planning
