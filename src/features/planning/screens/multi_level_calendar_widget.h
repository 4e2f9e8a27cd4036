#pragma once

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/planning_screen_context.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vadavuv::planning {

// The planning calendar's header (Month/Week, previous, next, the period title that goes back to
// today) over the month or week view; the header is compact on a phone.
class MultiLevelCalendarWidget : public QWidget {
  Q_OBJECT

 public:
  MultiLevelCalendarWidget(const PlanningScreenContext& ctx, bool phone, QWidget* parent = nullptr,
                           QWidget* trailingHeaderWidget = nullptr);
  QWidget* currentView() const { return view_; }
  QString titleText() const;

 private:
  void showMode();
  PlanningScreenContext ctx_;
  bool phone_;
  QWidget* view_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QLabel* title_ = nullptr;
  std::vector<QWidget*> modeButtons_;
  std::optional<CalendarViewMode> shownMode_;
};

}  // namespace vadavuv::planning
