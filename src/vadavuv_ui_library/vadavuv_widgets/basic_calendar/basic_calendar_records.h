#pragma once

#include "utils/json.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace vadavuv::ui {

enum class CalendarSessionType { planned, completed, active };

struct CalendarSessionTag {
  QString name;
  QColor color;
  bool operator==(const CalendarSessionTag&) const = default;
  Json toMap() const;
};

// One completed or planned session as the calendar views draw it.
struct CalendarSession {
  QString id;
  QDateTime date;
  QString sportType;
  QString title;
  std::optional<qint64> durationSeconds;
  bool isPlanned = false;
  bool isCompleted = false;
  QTime startTime;
  std::optional<QTime> endTime;
  std::optional<QString> notes;
  std::vector<CalendarSessionTag> richTags;
  std::optional<QString> templateId;
  std::optional<QString> templateTitle;
  std::optional<double> tss;
  std::optional<double> distanceMeters;
  std::optional<int> splitCount;
  std::optional<QString> status;

  CalendarSessionType sessionType() const {
    return isPlanned ? CalendarSessionType::planned
                     : isCompleted ? CalendarSessionType::completed : CalendarSessionType::active;
  }
  // Keys in the record's order; times as "7:5" (hour and minute, unpadded).
  Json toMap() const;
  QString toString() const;
  bool operator==(const CalendarSession& o) const;
};

// "7:5" for 07:05.
QString calendarTimeText(const QTime& t);

struct BasicCalendarMetric {
  QString name;
  QVariant value;
  // The value as the metric writes it ("8h 0m"); empty for the plain number. No part of equality.
  QString text{};
  bool operator==(const BasicCalendarMetric& o) const { return name == o.name && value == o.value; }
  QString toString() const;
};

// The calendar's data keyed by local day.
using SessionsByDay = std::map<QDate, std::vector<CalendarSession>>;
using MetricsByDay = std::map<QDate, std::vector<BasicCalendarMetric>>;
// The tags placed on each day (on a session of it or on the day itself).
using TagsByDay = std::map<QDate, std::vector<CalendarSessionTag>>;

}  // namespace vadavuv::ui
