#pragma once

#include "utils/date_time_range.h"
#include "widget_spec/graph_limit.h"
#include "widget_spec/widget_spec_v2/calendar_configurations.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace vadavuv::ui {

inline constexpr int kProgressDayHoverMs = 150;

class VadavuvIconButton;

// A tag as a calendar day shows it.
struct CalendarDayTag {
  QString name;
  QString color;
  bool operator==(const CalendarDayTag&) const = default;
};

// One day as the progress calendar draws it. Tags take no part in equality or the hash.
struct ProgressCalendarInput {
  QDateTime date;
  double value = 0.0;
  std::optional<double> target{};
  std::optional<QString> label{};
  std::optional<LimitType> limitType{};
  std::vector<CalendarDayTag> tags{};

  bool operator==(const ProgressCalendarInput& o) const {
    return date == o.date && value == o.value && target == o.target && label == o.label && limitType == o.limitType;
  }
  std::size_t hash() const;
  // "CalendarInput(date: …, value: …, target: …, label: …, limitType: …, tags: […])".
  QString toString() const;
};

// Shared text form of the calendar day records.
QString calendarInputText(const QDateTime& date, double value, const std::optional<double>& target,
                          const std::optional<QString>& label, const std::optional<LimitType>& limitType,
                          const QStringList& tagTexts);

// Fill of a day: none for exactly 0, else the hue (value − lower) / (upper − lower) × 120 clamped.
QColor progressDayColor(double value, double upper = 100, double lower = 0);
// "M","T",… from Monday, or "S","M",… from Sunday.
QStringList weekdayInitials(bool startOnMonday);
// The start day of each week column of the year, ascending; the first holds 1 January.
std::vector<QDate> yearWeekColumns(int year, bool startOnMonday);
// Square side of the year grid's cells, 8…16 (a negative size is unbounded).
double yearCellSize(double maxWidth, double maxHeight, int columns);
// Empty places before day 1 of the month.
int monthLeadingBlanks(const QDate& firstOfMonth, bool startOnMonday);
// Leading blanks and days, rounded up to whole weeks.
int monthItemCount(const QDate& firstOfMonth, bool startOnMonday);
// The day of place k, or none for an empty place.
std::optional<QDate> monthDateForIndex(const QDate& firstOfMonth, bool startOnMonday, int k);
// The range a navigation reports: the year or the month of `current`, both ends at midnight.
DateTimeRange progressCalendarRangeFor(const QDate& current, CalendarType type);

// The progress calendar: one coloured square per day over a year (week columns) or a month (a
// seven-column sheet), with buttons to the previous and next period.
class ProgressCalendarWidget : public QWidget {
  Q_OBJECT

 public:
  using RangeChanged = std::function<void(const QDateTime& start, const QDateTime& end)>;

  ProgressCalendarWidget(ProgressCalendarConfiguration configuration, std::vector<ProgressCalendarInput> inputs,
                         DateTimeRange range, RangeChanged onRangeChanged, QWidget* parent = nullptr,
                         double upperBound = 100, double lowerBound = 0);

  const QDate& currentMonth() const { return currentMonth_; }
  // The input drawn for a day: the first of that day, else value 0 without tags.
  ProgressCalendarInput inputFor(const QDate& day) const;
  // The days of the period shown.
  std::vector<QDate> shownDays() const;
  // The day square under a point of the grid (in this widget's coordinates); none outside.
  std::optional<QDate> dayAt(const QPoint& pos) const;
  QString tooltipFor(const QDate& day) const;
  // The day of the square under the pointer.
  std::optional<QDate> hoveredDay() const;
  // The date that counts as today (tests fix it).
  void setToday(const QDate& today);

  void nextPeriod();
  void previousPeriod();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Grid;
  void arrange(bool side);
  void rearrange();
  void notifyRangeChanged();
  void rebuildTitle();

  ProgressCalendarConfiguration configuration_;
  std::vector<ProgressCalendarInput> inputs_;
  RangeChanged onRangeChanged_;
  double upper_, lower_;
  QDate currentMonth_;
  QDate today_;
  Grid* grid_ = nullptr;
  QWidget* gridArea_ = nullptr;
  bool side_ = false;
  QLabel* title_ = nullptr;
  VadavuvIconButton* previous_ = nullptr;
  VadavuvIconButton* next_ = nullptr;
};

}  // namespace vadavuv::ui
