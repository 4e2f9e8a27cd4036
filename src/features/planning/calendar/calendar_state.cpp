/*
 * Holds what the planning calendar shows: a view mode, a current date and, for each mode, a cache
 * of sessions grouped by local day. Mode switches, navigation and reloads end either in load(),
 * which queries the sources for the visible range and fills the current mode's cache, or in a
 * plain changed() signal when no query is needed. The per-day getters then read the current mode's
 * cache alone. Loading runs synchronously in the caller, except that the first load waits for the
 * event loop.
 */
#include "features/planning/calendar/calendar_state.h"

#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/usecases/session_linking_service.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "vadavuv_logger/log_manager.h"

#include <QTimer>

#include <exception>
#include "l10n/calendar_names.h"
#include "l10n/period_format.h"

namespace vadavuv::planning {

namespace {

QDateTime midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// Converted to local time because load() takes the day a session is filed under from this value.
QDateTime fromEpochMs(const Json& v) { return QDateTime::fromMSecsSinceEpoch(v.get<qint64>()).toLocalTime(); }

// The first value under a key ending in "." + name that `accepts` takes.
const Json* findField(const Json& row, const std::string& name, bool (*accepts)(const Json&)) {
  if (!row.is_object()) return nullptr;
  // The leading dot keeps longer names out: "s.id" matches "id", while "s.athlete_id" and a bare
  // "id" do not. The pointer returned points into row, so it must not outlive it.
  const std::string suffix = "." + name;
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& key = it.key();
    // A key that fits but holds another type, such as null, is passed over and the search goes on.
    if (key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        accepts(it.value()))
      return &it.value();
  }
  return nullptr;
}

bool isText(const Json& v) { return v.is_string(); }
bool isInteger(const Json& v) { return v.is_number_integer(); }
bool isNumber(const Json& v) { return v.is_number(); }

}  // namespace

QString enumText(CalendarViewMode mode) {
  switch (mode) {
    case CalendarViewMode::year:
      return QStringLiteral("CalendarViewMode.year");
    case CalendarViewMode::month:
      return QStringLiteral("CalendarViewMode.month");
    case CalendarViewMode::week:
      return QStringLiteral("CalendarViewMode.week");
  }
  return {};
}

CalendarPlannedSessionItem CalendarPlannedSessionItem::fromPlannedSession(const PlannedTrainingSession& s, bool linked) {
  return {s.id, s.templateId, s.scheduledDate.toLocalTime(), linked};
}

std::optional<CalendarTrainingSessionItem> CalendarTrainingSessionItem::fromMap(const Json& row, QString* error) {
  CalendarTrainingSessionItem item;
  const Json* start = findField(row, "start_time", isInteger);
  const Json* end = findField(row, "end_time", isInteger);
  if (!start || !end) {
    if (error) *error = start ? QStringLiteral("no end time") : QStringLiteral("no start time");
    return std::nullopt;
  }
  item.startTime = fromEpochMs(*start);
  item.endTime = fromEpochMs(*end);
  // From here on a field that is not found keeps its default: an hr_average of 142.5 is not an
  // integer, so hrAverage stays empty.
  if (const Json* id = findField(row, "id", isText)) item.id = QString::fromStdString(id->get<std::string>());
  if (const Json* type = findField(row, "type", isText)) item.type = QString::fromStdString(type->get<std::string>());
  if (const Json* d = findField(row, "duration", isInteger)) item.durationSeconds = d->get<qint64>();
  if (const Json* hr = findField(row, "hr_average", isInteger)) item.hrAverage = hr->get<int>();
  if (const Json* dist = findField(row, "distance", isNumber)) item.distance = dist->get<double>();
  return item;
}

// QDate::weekNumber() follows ISO 8601, so a 1 January that falls on a Friday still belongs to
// week 53 of the year before.
int isoWeekNumber(const QDate& day) { return day.weekNumber(); }

QString CalendarState::monthName(int month) { return l10n::monthName(month); }

CalendarState::CalendarState(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {
  // A missing clock is replaced before the next line calls it, since calling an empty
  // std::function throws.
  if (!sources_.now) sources_.now = [] { return QDateTime::currentDateTime(); };
  currentDate_ = sources_.now();
  // With this as the context, the call is dropped if the object is destroyed first. The check
  // avoids a second load when a navigation or mode change has already filled the cache.
  QTimer::singleShot(0, this, [this] {
    if (needsDataLoad()) load();
  });
}

QDateTime CalendarState::currentWeek() const {
  const QDate d = currentDate_.date();
  // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Thursday (4) goes back 3 days.
  return midnight(d.addDays(-(d.dayOfWeek() - 1)));
}

QDateTime CalendarState::currentMonth() const {
  const QDate d = currentDate_.date();
  return midnight(QDate(d.year(), d.month(), 1));
}

CalendarRange CalendarState::rangeFor(CalendarViewMode mode, const QDateTime& date) {
  const QDate d = date.date();
  switch (mode) {
    case CalendarViewMode::week: {
      const QDate monday = d.addDays(-(d.dayOfWeek() - 1));
      return {midnight(monday), midnight(monday.addDays(7))};
    }
    case CalendarViewMode::month: {
      const QDate first(d.year(), d.month(), 1);
      // Six full weeks from the Monday on or before the 1st: even a 31-day month that starts on a
      // Sunday needs just 6 + 31 = 37 of the 42 days.
      const QDate start = first.addDays(-(first.dayOfWeek() - 1));
      return {midnight(start), midnight(start.addDays(42))};
    }
    case CalendarViewMode::year:
      return {midnight(QDate(d.year(), 1, 1)), midnight(QDate(d.year(), 12, 31))};
  }
  return {};
}

void CalendarState::setViewMode(CalendarViewMode mode) {
  if (mode == viewMode_) return;
  viewMode_ = mode;
  if (needsDataLoad() || (cache(mode).stale && !cache(mode).loading)) {
    load();
  } else {
    Q_EMIT changed();
  }
}

void CalendarState::setCurrentDate(const QDateTime& date) {
  if (date == currentDate_) return;
  currentDate_ = date;
  Q_EMIT changed();
}

bool CalendarState::needsDataLoad() const {
  const ModeCache& c = cache(viewMode_);
  return !c.loading && !c.range;
}

// Ranges are compared before and after the date moves: in week mode, going from Tuesday to Friday
// of one week keeps the range, so no query runs. load() emits changed() itself when it succeeds.
void CalendarState::navigate(const QDateTime& next) {
  const CalendarRange before = getVisibleDateRange();
  currentDate_ = next;
  if (getVisibleDateRange() == before) {
    Q_EMIT changed();
  } else {
    load();
  }
}

void CalendarState::navigateNext() {
  const QDate d = currentDate_.date();
  switch (viewMode_) {
    case CalendarViewMode::week:
      return navigate(currentDate_.addDays(7));
    case CalendarViewMode::month:
      // Steps from the 1st of the month, so 31 January goes to 1 February. The week step above
      // keeps the weekday and time instead.
      return navigate(midnight(QDate(d.year(), d.month(), 1).addMonths(1)));
    case CalendarViewMode::year:
      return navigate(midnight(QDate(d.year() + 1, 1, 1)));
  }
}

void CalendarState::navigatePrevious() {
  const QDate d = currentDate_.date();
  switch (viewMode_) {
    case CalendarViewMode::week:
      return navigate(currentDate_.addDays(-7));
    case CalendarViewMode::month:
      return navigate(midnight(QDate(d.year(), d.month(), 1).addMonths(-1)));
    case CalendarViewMode::year:
      return navigate(midnight(QDate(d.year() - 1, 1, 1)));
  }
}

void CalendarState::goToToday() { navigate(sources_.now()); }

void CalendarState::reloadCurrentView() {
  // m indexes caches_ by enum value, so the 3 must match the number of CalendarViewMode values.
  // The marked modes keep their sessions until setViewMode() loads them again.
  for (int m = 0; m < 3; ++m)
    if (m != static_cast<int>(viewMode_)) caches_[m].stale = true;
  load();
}

void CalendarState::load() {
  const CalendarViewMode mode = viewMode_;
  const CalendarRange range = getVisibleDateRange();
  ModeCache& c = cache(mode);
  // While this is set needsDataLoad() answers false, so a check made during the queries starts no
  // second load.
  c.loading = true;
  try {
    // The maps are built in locals and moved into the cache at the end, so a query that throws
    // leaves the former sessions and range as they were.
    std::vector<PlannedTrainingSession> planned;
    if (sources_.plannedSessions) planned = sources_.plannedSessions->getPlannedSessionsForDateRange(range.start, range.end);
    QHash<QString, SessionLinkStatus> status;
    // Asked once for the whole batch; a session missing from the answer counts as not linked.
    if (sources_.linking && !planned.empty()) status = sources_.linking->getSessionLinkingStatus(planned);
    std::map<QDate, std::vector<CalendarPlannedSessionItem>> plannedMap;
    for (const auto& s : planned) {
      const auto it = status.constFind(s.id);
      const bool linked = it != status.constEnd() && it->isLinked;
      plannedMap[s.scheduledDate.toLocalTime().date()].push_back(CalendarPlannedSessionItem::fromPlannedSession(s, linked));
    }
    std::map<QDate, std::vector<CalendarTrainingSessionItem>> trainingMap;
    if (sources_.trainingRange) {
      training::RangeMapOptions options;
      // Metres whatever the athlete's unit, so the blocks' kilometres are right for everyone.
      athlete::AthleteSettings metric({}, {}, {}, 180, 250);
      metric.speedUnit = athlete::SpeedUnit::meters;
      options.athleteSettings = metric;
      // These are the fields CalendarTrainingSessionItem::fromMap() looks for; a field added there
      // must be requested here too.
      options.variables = QStringList{QStringLiteral("id"),       QStringLiteral("start_time"), QStringLiteral("end_time"),
                                      QStringLiteral("type"),     QStringLiteral("duration"),   QStringLiteral("hr_average"),
                                      QStringLiteral("distance")};
      for (const Json& row : sources_.trainingRange(range.start, range.end, options)) {
        QString error;
        auto item = CalendarTrainingSessionItem::fromMap(row, &error);
        if (!item) {
          getLogger().warning(QStringLiteral("Failed to parse training session: ") + error);
          continue;
        }
        // The local start day is the key, so a session from 23:30 to 00:30 appears on its first
        // day only.
        trainingMap[item->startTime.date()].push_back(std::move(*item));
      }
    }
    c.planned = std::move(plannedMap);
    c.training = std::move(trainingMap);
    c.range = range;
    c.loading = false;
    c.stale = false;
    Q_EMIT changed();
  } catch (const std::exception& e) {
    // No changed() follows a failure. stale keeps its value, so a stale mode is tried again when
    // it is next selected.
    c.loading = false;
    getLogger().error(QStringLiteral("Error loading calendar sessions: ") + QString::fromUtf8(e.what()));
  }
}

// Returns a copy, which a later load cannot disturb; a day without sessions gives an empty list.
std::vector<CalendarPlannedSessionItem> CalendarState::getPlannedSessionsForDate(const QDate& day) const {
  const auto& m = cache(viewMode_).planned;
  const auto it = m.find(day);
  return it == m.end() ? std::vector<CalendarPlannedSessionItem>{} : it->second;
}

std::vector<CalendarTrainingSessionItem> CalendarState::getTrainingSessionsForDate(const QDate& day) const {
  const auto& m = cache(viewMode_).training;
  const auto it = m.find(day);
  return it == m.end() ? std::vector<CalendarTrainingSessionItem>{} : it->second;
}

QString CalendarState::displayTitle() const {
  switch (viewMode_) {
    case CalendarViewMode::week:
      return l10n::weekRangeTitle(currentWeek().date());
    case CalendarViewMode::month:
      return monthName(currentDate_.date().month()) + QLatin1Char(' ') + QString::number(currentDate_.date().year());
    case CalendarViewMode::year:
      return QString::number(currentDate_.date().year());
  }
  return {};
}

// Takes the session out of the three caches without a new query; no repository is touched.
void CalendarState::removePlannedSession(const QString& id) {
  for (CalendarViewMode mode : {CalendarViewMode::month, CalendarViewMode::week, CalendarViewMode::year}) {
    auto& m = cache(mode).planned;
    for (auto it = m.begin(); it != m.end();) {
      auto& list = it->second;
      std::erase_if(list, [&](const CalendarPlannedSessionItem& i) { return i.id == id; });
      // erase() invalidates the iterator and returns the next one, so the loop must continue from
      // its result. Days left empty are dropped from the map.
      it = list.empty() ? m.erase(it) : std::next(it);
    }
  }
  Q_EMIT changed();
}

}  // namespace vadavuv::planning

#include "moc_calendar_state.cpp"
