#pragma once

#include "utils/date_time_range.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_records.h"
#include "widget_spec/widget_spec_v2/calendar_configurations.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace vadavuv::ui {

class BasicCalendarMonthDay;

// Month grid: the first drawn day (the week start on or before day 1) and the number of rows.
QDate monthGridStart(const QDate& displayedMonth, bool startOnMonday);
int monthGridRows(const QDate& displayedMonth, bool startOnMonday);
// The Monday or Sunday on or before the date.
QDate weekGridStart(const QDate& anchor, bool startOnMonday);
// The days a view draws, as the range its data is loaded for: the month grid's first to last
// cell, the week grid's seven days, or the day; local midnights.
DateTimeRange basicCalendarRangeFor(BasicCalendarViewMode mode, const QDate& anchor, bool startOnMonday);
QString monthHeaderTitle(const QDate& month);       // "March 2025"
QString weekHeaderTitle(const QDate& weekStart);    // "March 3 - 9, 2025", "March 31 - April 6, 2025"
QString dayHeaderTitle(const QDate& day);           // "Friday, March 7, 2025"
// A week block: its top (the start's whole hour, 60 px each) and height (1 px a minute, a
// session without duration 60 minutes, at least 24 px).
int weekBlockTop(const QTime& start);
int weekBlockHeight(std::optional<qint64> durationSeconds);
QString weekBlockDurationText(qint64 seconds);  // "45m", "2h", "1h30m"
// Where a 240 × 120 hover card goes beside a block (window coordinates), kept 16 px inside.
QPoint hoverCardPosition(const QRect& block, const QSize& window, int cardWidth = 240);

// The basic calendar: a header with previous and next, and the month grid, the hour-by-hour week
// or the single day, as the configuration's view mode says.
class BasicCalendarWidget : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(const QDate&)> onMonthChanged, onWeekChanged, onDayChanged;
  };

  BasicCalendarWidget(BasicCalendarConfiguration configuration, SessionsByDay sessions, MetricsByDay metrics,
                      QDate anchor, Callbacks callbacks, QWidget* parent = nullptr);
  ~BasicCalendarWidget() override;

  const BasicCalendarConfiguration& configuration() const { return configuration_; }
  const QDate& anchor() const { return anchor_; }
  QString title() const;
  // The sessions it was given, before the show flags.
  const SessionsByDay& sessions() const { return sessions_; }
  // The sessions drawn for a day (after the show flags).
  std::vector<CalendarSession> sessionsOn(const QDate& day) const;
  const MetricsByDay& metrics() const { return metrics_; }
  void setDayTags(TagsByDay tags);
  const TagsByDay& dayTags() const { return tags_; }
  void setToday(const QDate& today);
  const QDate& today() const { return today_; }

  // The open day popup's panel or hover card; null when none.
  QWidget* openOverlay() const;
  void showHoverCard(const CalendarSession& session, QWidget* block, bool dayPage = false);
  void closeOverlay();

  void next();
  void previous();

  // The week view's display menu, in its order: time labels, session details, session tap,
  // planned sessions, completed sessions. A calendar built anew for new data of the same week
  // takes the one it replaces, so a hidden kind stays hidden.
  using WeekDisplay = std::array<bool, 5>;
  static constexpr WeekDisplay kWeekShowsAll{true, true, true, true, true};
  WeekDisplay weekDisplay() const;
  void setWeekDisplay(const WeekDisplay& display);

 private:
  class MonthGrid;
  class WeekView;
  QWidget* buildDayView(QWidget* parent);

  BasicCalendarConfiguration configuration_;
  SessionsByDay sessions_;
  MetricsByDay metrics_;
  TagsByDay tags_;
  QDate anchor_;
  Callbacks callbacks_;
  QDate today_;
  MonthGrid* month_ = nullptr;
  WeekView* week_ = nullptr;
  QPointer<QWidget> overlay_;
  QString hoveredId_;
};

}  // namespace vadavuv::ui
