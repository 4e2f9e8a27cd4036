#pragma once

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/planning_screen_context.h"

#include <QLabel>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::planning {

// The period title: a press goes back to today; a changed title fades in over the old one.
class CalendarTitleLabel : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kCrossFadeMs = 300;
  CalendarTitleLabel(std::function<void()> onTap, QWidget* parent);
  void setTitle(const QString& title);
  // 1 once the new title stands alone.
  qreal crossFadeProgress() const { return previous_.isEmpty() ? 1.0 : progress_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::function<void()> onTap_;
  QVariantAnimation* fade_ = nullptr;
  QString previous_;
  qreal progress_ = 1.0;
};

// The planning calendar's header (Month/Week, previous, next, the period title that goes back to
// today) over the month or week view; the header is compact on a phone.
class MultiLevelCalendarWidget : public QWidget {
  Q_OBJECT

 public:
  MultiLevelCalendarWidget(const PlanningScreenContext& ctx, bool phone, QWidget* parent = nullptr,
                           QWidget* trailingHeaderWidget = nullptr);
  static constexpr int kViewFadeMs = 140;
  QWidget* currentView() const { return view_; }
  QString titleText() const;
  CalendarTitleLabel* title() const { return title_; }
  // The shown view's opacity: it fades out before a mode change and in after it.
  qreal viewOpacity() const;
  // What pressing a mode button does.
  void switchView(CalendarViewMode mode);

 private:
  void showMode();
  void fadeIn();
  void fadeFinished();
  void applyOpacity(qreal opacity);
  PlanningScreenContext ctx_;
  bool phone_;
  QWidget* view_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  CalendarTitleLabel* title_ = nullptr;
  std::vector<QWidget*> modeButtons_;
  std::optional<CalendarViewMode> shownMode_;
  std::optional<CalendarViewMode> pendingMode_;
  QVariantAnimation* fade_ = nullptr;
  qreal opacity_ = 0.0;
};

}  // namespace vadavuv::planning
