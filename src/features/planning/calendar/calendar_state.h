#pragma once

#include "features/planning/model/planned_training_session.h"
#include "features/training/data/queries/range_map_query.h"
#include "utils/json.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::planning {

class AbstractPlannedTrainingSessionRepository;
class SessionLinkingService;

enum class CalendarViewMode { year, month, week };
QString enumText(CalendarViewMode mode);

// One planned session as the calendars draw it.
struct CalendarPlannedSessionItem {
  QString id;
  QString templateId;
  QDateTime scheduledDate;
  bool isLinked = false;
  static CalendarPlannedSessionItem fromPlannedSession(const PlannedTrainingSession& s, bool linked);
};

// One performed session of the training range query.
struct CalendarTrainingSessionItem {
  QString id;
  QDateTime startTime;
  QDateTime endTime;
  QString type = QStringLiteral("Unknown");
  qint64 durationSeconds = 0;
  std::optional<int> hrAverage;
  std::optional<double> distance;  // metres
  // Each field takes the first key ending in "." + its name whose value has the field's type;
  // nothing without both times (the reason in `error`).
  static std::optional<CalendarTrainingSessionItem> fromMap(const Json& row, QString* error = nullptr);
};

struct CalendarRange {
  QDateTime start;
  QDateTime end;
  bool operator==(const CalendarRange&) const = default;
};

// The planning calendar's mode, current date and a cache of sessions per day for each mode.
// Days are dates, so a clock change never moves a cell.
class CalendarState : public QObject {
  Q_OBJECT

 public:
  struct Sources {
    std::shared_ptr<AbstractPlannedTrainingSessionRepository> plannedSessions;
    SessionLinkingService* linking = nullptr;  // may be null: nothing is linked
    training::TrainingRangeMapReader trainingRange;  // may be empty: no performed sessions
    std::function<QDateTime()> now;
  };
  // The first load runs once the event loop turns (after the page's first frame).
  explicit CalendarState(Sources sources, QObject* parent = nullptr);

  CalendarViewMode viewMode() const { return viewMode_; }
  QDateTime currentDate() const { return currentDate_; }
  QDateTime currentWeek() const;
  QDateTime currentMonth() const;
  CalendarRange getVisibleDateRange() const { return rangeFor(viewMode_, currentDate_); }
  static CalendarRange rangeFor(CalendarViewMode mode, const QDateTime& date);

  void setViewMode(CalendarViewMode mode);
  void setCurrentDate(const QDateTime& date);
  bool needsDataLoad() const;
  std::optional<CalendarRange> loadedRange(CalendarViewMode mode) const { return cache(mode).range; }

  void navigateNext();
  void navigatePrevious();
  void goToToday();
  // Loads the current mode afresh; the other modes load again when next shown, so a change
  // made in one view is not missing from another.
  void reloadCurrentView();

  std::vector<CalendarPlannedSessionItem> getPlannedSessionsForDate(const QDate& day) const;
  std::vector<CalendarTrainingSessionItem> getTrainingSessionsForDate(const QDate& day) const;
  QString displayTitle() const;
  void removePlannedSession(const QString& id);

  static QString monthName(int month);

 Q_SIGNALS:
  void changed();

 private:
  struct ModeCache {
    std::map<QDate, std::vector<CalendarPlannedSessionItem>> planned;
    std::map<QDate, std::vector<CalendarTrainingSessionItem>> training;
    std::optional<CalendarRange> range;
    bool loading = false;
    bool stale = false;
  };
  ModeCache& cache(CalendarViewMode mode) { return caches_[static_cast<int>(mode)]; }
  const ModeCache& cache(CalendarViewMode mode) const { return caches_[static_cast<int>(mode)]; }
  void load();
  void navigate(const QDateTime& next);

  Sources sources_;
  CalendarViewMode viewMode_ = CalendarViewMode::month;
  QDateTime currentDate_;
  ModeCache caches_[3];
};

// ISO 8601 week number of a day (week 1 holds the year's first Thursday).
int isoWeekNumber(const QDate& day);

}  // namespace vadavuv::planning
