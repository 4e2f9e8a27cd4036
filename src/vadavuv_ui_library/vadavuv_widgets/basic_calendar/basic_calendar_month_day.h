#pragma once

// The month grid's day cell: the day number and a ⋯ button, the day's metric values, one sport
// marker for each of the first four sessions and a "+n" counter of the sessions' tags. A tap
// opens the day's popup beside the cell (its metrics by name, its sessions by title).

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_records.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QToolButton;

namespace vadavuv::ui {

// The markers' own sport table (the sport type in lower case, compared exactly); it is not the
// kit's, which knows more sports.
QColor sessionMarkerColor(const QString& sportType);
LucideIcon sessionMarkerIcon(const QString& sportType);

// All rich tags of the day's sessions, duplicates counted.
int totalTagCount(const std::vector<CalendarSession>& sessions);
// The compact metric texts: the values of the first `limit` metrics, those without a value left out.
QStringList compactMetricTexts(const std::vector<BasicCalendarMetric>& metrics, int limit = 4);
// Where the popup's 212-px entry (a 6-px margin around the 200-px panel) goes for a cell at `cell`
// (window coordinates) in a window of `window`, the overlay layer standing at `overlayOrigin`:
// right of the cell, or left of it near the right edge; from one cell height above the cell's top,
// or from its bottom near the window's top; lifted to keep 168 px above the bottom.
QPoint dayPopupPosition(const QRect& cell, const QSize& window, const QPoint& overlayOrigin = {});

// A 16 x 16 rounded square with the session's sport icon: filled with the sport colour at 30 %
// when performed, outlined in it when planned.
class SessionMarker : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 16;
  SessionMarker(CalendarSession session, std::function<void()> onTap, QWidget* parent = nullptr);
  const CalendarSession& session() const { return session_; }
  QColor color() const { return sessionMarkerColor(session_.sportType); }
  LucideIcon icon() const { return sessionMarkerIcon(session_.sportType); }
  bool isFilled() const { return session_.isCompleted; }
  bool isOutlined() const { return !session_.isCompleted && session_.isPlanned; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CalendarSession session_;
  std::function<void()> onTap_;
};

class BasicCalendarMonthDay;

// One session of the day popup: the fitness icon and the title on one line; the row under the
// pointer is tinted and its title semi-bold.
class DayPopupSessionRow : public QWidget {
  Q_OBJECT

 public:
  DayPopupSessionRow(BasicCalendarMonthDay* cell, int index, QWidget* parent);
  QString title() const;
  int index() const { return index_; }
  bool isHighlighted() const;

  QSize sizeHint() const override;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  BasicCalendarMonthDay* cell_;
  int index_;
};

class BasicCalendarMonthDay : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxMarkers = 4;
  static constexpr int kPopupWidth = 200, kPopupMinHeight = 168, kPopupMargin = 6;

  // `onTap`: run before the popup toggles; none for the days of the neighbouring months.
  BasicCalendarMonthDay(QDate dayDate, std::vector<CalendarSession> daySessions,
                        std::optional<std::vector<BasicCalendarMetric>> dayMetrics, std::function<void()> onTap,
                        QWidget* parent = nullptr);
  ~BasicCalendarMonthDay() override;

  const QDate& dayDate() const { return dayDate_; }
  const std::vector<CalendarSession>& daySessions() const { return daySessions_; }
  // Today's local date (the cell reads the clock when made).
  void setToday(const QDate& today);
  bool isToday() const { return dayDate_ == today_; }
  bool isFuture() const { return dayDate_ > today_; }

  // "+3"; empty when the sessions carry no tag.
  QString tagCountText() const;
  QStringList metricTexts() const;

  // The popup's panel; null when none is shown.
  QWidget* overlay() const { return panel_.data(); }
  std::optional<int> hoveredSessionIndex() const { return hoveredSessionIndex_; }
  void setHoveredSessionIndex(std::optional<int> index);

  void toggleOverlay();
  void openOverlay();
  void closeOverlay();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void showOverlay();
  void removeOverlay();
  QWidget* buildExpandedContent(QWidget* parent);

  QDate dayDate_;
  std::vector<CalendarSession> daySessions_;
  std::optional<std::vector<BasicCalendarMetric>> dayMetrics_;
  std::function<void()> onTap_;
  QDate today_;

  std::optional<int> hoveredSessionIndex_;
  QPointer<QWidget> layer_;
  QPointer<QWidget> panel_;
  bool isOverlayOpen_ = false;

  QToolButton* more_;
  std::vector<SessionMarker*> markers_;
};

}  // namespace vadavuv::ui
