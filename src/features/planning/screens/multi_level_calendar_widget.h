#pragma once

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/planning_screen_context.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::planning {

// The period title: a press goes back to today; a changed title fades in over the old one. In a
// narrow row it is drawn smaller (down to 60 %), and only then shortened, never cut at its ends.
class CalendarTitleLabel : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kCrossFadeMs = 300;
  CalendarTitleLabel(std::function<void()> onTap, QWidget* parent);
  void setTitle(const QString& title);
  // The font and the words the title is drawn with at its present width.
  QFont shownFont() const { return fittedFont(text()); }
  QString shownTitle() const;

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QFont fittedFont(const QString& title) const;
  void drawTitle(QPainter& painter, const QString& title) const;

  std::function<void()> onTap_;
  QVariantAnimation* fade_ = nullptr;
  QString previous_;
  qreal progress_ = 1.0;
};

// A view-mode button: the current mode's reads in the primary colour at weight 600 on the primary
// colour at 10 %, the others in the on-surface colour at weight 400 on nothing; the look moves
// from one to the other over 200 ms.
class CalendarModeButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kLookMs = 200;
  CalendarModeButton(const QString& label, QWidget* parent);
  // Starts the change of look; the first call sets it at once.
  void setCurrent(bool current);
  // 0 for the look of another mode, 1 for the current mode's; between while it changes.
  qreal selection() const { return selection_; }
  QColor textColor() const;
  QColor backgroundColor() const;
  int textWeight() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVariantAnimation* look_ = nullptr;
  bool current_ = false;
  bool lookSet_ = false;
  qreal selection_ = 0.0;
};

// The planning calendar's header (Month/Week, previous, next, the period title that goes back to
// today) over the month or week view; the header is compact on a phone.
class MultiLevelCalendarWidget : public QWidget {
  Q_OBJECT

 public:
  MultiLevelCalendarWidget(const PlanningScreenContext& ctx, bool phone, QWidget* parent = nullptr,
                           QWidget* trailingHeaderWidget = nullptr);
  static constexpr int kViewFadeMs = 140;
  QString titleText() const;
  CalendarTitleLabel* title() const { return title_; }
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
  std::vector<CalendarModeButton*> modeButtons_;
  std::optional<CalendarViewMode> shownMode_;
  std::optional<CalendarViewMode> pendingMode_;
  QVariantAnimation* fade_ = nullptr;
  qreal opacity_ = 0.0;
};

}  // namespace vadavuv::planning
