/*
 * Searches the app's records by text, typed days and tags, one domain after another, and returns a
 * list for each domain. searchDomains first turns the text into a LIKE pattern and day spans, adds
 * the days of matching tags, and hands both to the SQL-backed domains: training, sleep and
 * activity. Widgets, templates and planned sessions come from repositories and are filtered in
 * memory by the raw text. The two groups also fail differently: a database error ends the whole
 * search, while a repository error only empties its own domain. Sorting and limits are applied per
 * domain, and repeated ids are dropped last.
 */
#include "features/search/domain/domain_search.h"

#include "data/table/database.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/search/generic_search.h"
#include "features/search/search_conditions.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"
#include "widget_spec/widget_enums.h"

#include <QHash>

#include <algorithm>

namespace vadavuv::search {

using namespace conditions;

namespace {

// A missing column and a NULL both read as an empty string, so callers need not tell them apart.
QString textOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  return v && !db::isNull(*v) ? db::sqlValueToString(*v) : QString();
}

// SQLite types values, not columns, so a whole number may arrive as a double; its fraction is cut
// off, 7.9 becoming 7. Text, NULL and a missing column give no value, and the caller picks the
// default.
std::optional<qint64> integerOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  if (v && std::holds_alternative<qint64>(*v)) return std::get<qint64>(*v);
  if (v && std::holds_alternative<double>(*v)) return static_cast<qint64>(std::get<double>(*v));
  return std::nullopt;
}

double realOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  if (v && std::holds_alternative<double>(*v)) return std::get<double>(*v);
  if (v && std::holds_alternative<qint64>(*v)) return static_cast<double>(std::get<qint64>(*v));
  return 0;
}

QDateTime localFromSeconds(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

// Unreadable text gives an invalid QDateTime, which sleepResult tests before it sets a timestamp.
QDateTime dayOf(const QString& text) { return tryParseIsoDateTime(text).value_or(QDateTime()); }

// Must be called after the WHERE conditions have added their arguments, because the placeholders
// are positional and LIMIT and OFFSET stand last in the statement. A negative limit is raised to
// 0, since SQLite reads a negative one as no limit. Without a limit the offset is not applied
// either.
QString page(const SearchOptions& options, db::SqlArgs& args) {
  if (!options.limit) return {};
  args.push_back(qint64(std::max(0, *options.limit)));
  args.push_back(qint64(std::max(0, options.offset)));
  return QStringLiteral(" LIMIT ? OFFSET ?");
}

// "WHERE a OR b" of the parts that are present; none gives every row.
QString whereAny(const QStringList& parts) {
  // The condition 0 matches no row, so leaving it out of an OR changes nothing as long as another
  // part remains. When it is the only part, the query runs unfiltered, which is what a search
  // without a text wants.
  QStringList present;
  for (const QString& p : parts)
    if (!p.isEmpty() && p != QLatin1String("0")) present << p;
  return present.isEmpty() ? QString() : QStringLiteral(" WHERE ") + present.join(QStringLiteral(" OR "));
}

// For example, 27000 s reads as 7.5 h.
QString hoursText(qint64 seconds) { return QString::number(seconds / 3600.0, 'f', 1) + QStringLiteral(" h"); }

// Later first; an undated result after every dated one.
void sortNewestFirst(std::vector<SearchResult>& results) {
  std::stable_sort(results.begin(), results.end(), [](const SearchResult& a, const SearchResult& b) {
    // Two undated results compare as equal, as std::stable_sort requires of a strict weak
    // ordering, and so keep their order.
    if (!a.timestamp || !b.timestamp) return a.timestamp.has_value() && !b.timestamp.has_value();
    return *a.timestamp > *b.timestamp;
  });
}

void cutToLimit(std::vector<SearchResult>& results, const SearchOptions& options) {
  if (options.limit && results.size() > static_cast<std::size_t>(std::max(0, *options.limit)))
    results.resize(static_cast<std::size_t>(std::max(0, *options.limit)));
}

// Holds references to values that belong to searchDomains and its caller, so it must not outlive
// that call.
struct Query {
  const std::vector<QString>& patterns;  // none without a text
  const std::vector<DaySpan>& spans;     // typed days and the days of matching tags
  const SearchOptions& options;
};

// likeAny, secondsInSpans and page each append to args, so they are called in the order in which
// their text appears in the statement. Swapping two of them would bind values to the wrong
// placeholders.
std::vector<SearchResult> queryTraining(db::Database& database, const Query& q) {
  db::SqlArgs args;
  const QString text = q.patterns.empty() ? QString() : likeAny({QStringLiteral("id"), QStringLiteral("type")}, q.patterns, args);
  const QString days = secondsInSpans(QStringLiteral("start_time"), q.spans, args);
  const QString where = whereAny({text, days});
  const QString limit = page(q.options, args);
  std::vector<SearchResult> out;
  for (const auto& row : database.select(QStringLiteral("SELECT id, type, integration, total_distance, duration_seconds, "
                                                        "start_time FROM training_sessions%1 ORDER BY start_time DESC%2")
                                             .arg(where, limit),
                                         args)) {
    TrainingData data;
    data.type = textOf(row, "type");
    data.distance = realOf(row, "total_distance");
    data.durationSeconds = integerOf(row, "duration_seconds").value_or(0);
    data.integration = textOf(row, "integration");
    const auto start = integerOf(row, "start_time");
    data.startTime = start ? localFromSeconds(*start) : QDateTime::currentDateTime();
    SearchResult r;
    r.id = textOf(row, "id");
    r.domain = SearchDomain::training;
    r.displayName = data.type;
    // The duration is cut to whole minutes: 5399 s shows as 89 min.
    r.previewText = QStringLiteral("%1 • %2m • %3 min")
                        .arg(data.startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                        .arg(data.distance, 0, 'f', 1)
                        .arg(data.durationSeconds / 60);
    r.timestamp = data.startTime;
    r.data = data;
    out.push_back(std::move(r));
  }
  return out;
}

// Common to the three providers, so their nights look alike and can be sorted together. A night
// whose date could not be read gets no timestamp and therefore ends up after the dated ones.
SearchResult sleepResult(QString id, const QString& type, const QDateTime& date, qint64 seconds, qint64 score,
                         const char* integration) {
  SearchResult r;
  r.id = std::move(id);
  r.domain = SearchDomain::sleep;
  r.displayName = QStringLiteral("Sleep");
  r.previewText = hoursText(seconds);
  if (date.isValid()) r.timestamp = date;
  r.data = SleepData{type, date, seconds, score, QString::fromLatin1(integration)};
  return r;
}

// Each provider has its own table and column names, so one query runs per table and its row
// callback maps the columns to a common result. The lists are then merged, sorted and cut.
std::vector<SearchResult> querySleep(db::Database& database, const Query& q) {
  std::vector<SearchResult> out;
  // The argument list is created anew on each run, since each statement numbers its placeholders
  // from the start. The column names are joined into the SQL text and must remain constants of
  // this code; only values are bound.
  const auto run = [&](const QString& select, const QStringList& textColumns, const QString& dayColumn,
                       const QString& order, const auto& add) {
    db::SqlArgs args;
    const QString text = q.patterns.empty() ? QString() : likeAny(textColumns, q.patterns, args);
    const QString days = dayTextInSpans(dayColumn, q.spans, args);
    const QString where = whereAny({text, days});
    // The limit is applied to each table and again after the merge, because the newest nights may
    // all come from one provider. With a limit of 10, up to 30 rows are read and 10 kept.
    const QString limit = page(q.options, args);
    for (const auto& row : database.select(select + where + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" DESC") + limit, args))
      add(row);
  };
  run(QStringLiteral("SELECT date, deep_sleep, light_sleep, rem_sleep, sleep_score FROM polar_sleeps"),
      {QStringLiteral("date"), QStringLiteral("device_id")}, QStringLiteral("date"), QStringLiteral("date"),
      [&](const db::Row& row) {
        // This table is read by its sleep stages, so the duration is their sum. A stage that is
        // NULL adds 0.
        const qint64 seconds = integerOf(row, "deep_sleep").value_or(0) + integerOf(row, "light_sleep").value_or(0) +
                               integerOf(row, "rem_sleep").value_or(0);
        // The night's date doubles as the result's id here, as no other key is selected.
        out.push_back(sleepResult(textOf(row, "date"), QStringLiteral("long_sleep"), dayOf(textOf(row, "date")), seconds,
                                  integerOf(row, "sleep_score").value_or(0), "polar"));
      });
  run(QStringLiteral("SELECT id, type, day, total_sleep_duration, sleep_score FROM oura_sleeps"),
      {QStringLiteral("id"), QStringLiteral("type"), QStringLiteral("day")}, QStringLiteral("day"), QStringLiteral("day"),
      [&](const db::Row& row) {
        out.push_back(sleepResult(textOf(row, "id"), textOf(row, "type"), dayOf(textOf(row, "day")),
                                  integerOf(row, "total_sleep_duration").value_or(0), integerOf(row, "sleep_score").value_or(0),
                                  "oura"));
      });
  run(QStringLiteral("SELECT summary_id, calendar_date, duration_in_seconds, sleep_score FROM garmin_sleeps"),
      {QStringLiteral("summary_id"), QStringLiteral("calendar_date")}, QStringLiteral("calendar_date"),
      QStringLiteral("calendar_date"), [&](const db::Row& row) {
        out.push_back(sleepResult(textOf(row, "summary_id"), QStringLiteral("sleep"), dayOf(textOf(row, "calendar_date")),
                                  integerOf(row, "duration_in_seconds").value_or(0),
                                  integerOf(row, "sleep_score").value_or(0), "garmin"));
      });
  // The sort must come before the cut: the lists arrive one provider after another, so cutting
  // first would favour the first table over newer nights of the others.
  sortNewestFirst(out);
  cutToLimit(out, q.options);
  return out;
}

SearchResult activityResult(QString id, qint64 daySeconds, qint64 calories, qint64 steps, const char* integration) {
  SearchResult r;
  r.id = std::move(id);
  r.domain = SearchDomain::activity;
  r.displayName = QStringLiteral("Activity");
  r.previewText = QStringLiteral("%1 steps • %2 kcal").arg(steps).arg(calories);
  const QDateTime date = localFromSeconds(daySeconds);
  r.timestamp = date;
  r.data = ActivityData{date, calories, steps, QString::fromLatin1(integration)};
  return r;
}

// Built like querySleep, except that the day columns hold seconds since the epoch, so the spans
// are turned into conditions by secondsInSpans instead of dayTextInSpans.
std::vector<SearchResult> queryActivity(db::Database& database, const Query& q) {
  std::vector<SearchResult> out;
  const auto run = [&](const QString& select, const QStringList& textColumns, const QString& dayColumn, const auto& add) {
    db::SqlArgs args;
    // An empty column list yields no text condition, and the check below then decides whether the
    // table is queried at all.
    const QString text = q.patterns.empty() || textColumns.isEmpty() ? QString() : likeAny(textColumns, q.patterns, args);
    const QString days = secondsInSpans(dayColumn, q.spans, args);
    // Polar's days have no text of their own: with a text they are found only by their days.
    if (textColumns.isEmpty() && !q.patterns.empty() && days == QLatin1String("0")) return;
    // A table without text columns has already returned if a text was given and no day matched.
    // Without that return, whereAny would drop the 0 and the query would list all of its days.
    const QString where = whereAny({text, days});
    const QString limit = page(q.options, args);
    for (const auto& row : database.select(select + where + QStringLiteral(" ORDER BY ") + dayColumn + QStringLiteral(" DESC") + limit, args))
      add(row);
  };
  run(QStringLiteral("SELECT id, day, total_calories, steps FROM oura_activity_summary"), {QStringLiteral("id")},
      QStringLiteral("day"), [&](const db::Row& row) {
        out.push_back(activityResult(textOf(row, "id"), integerOf(row, "day").value_or(0),
                                     integerOf(row, "total_calories").value_or(0), integerOf(row, "steps").value_or(0), "oura"));
      });
  run(QStringLiteral("SELECT id, date, calories, active_steps FROM polar_activity_summary"), {}, QStringLiteral("date"),
      [&](const db::Row& row) {
        // The numeric key is turned into text, as result ids are strings.
        out.push_back(activityResult(QString::number(integerOf(row, "id").value_or(0)), integerOf(row, "date").value_or(0),
                                     integerOf(row, "calories").value_or(0), integerOf(row, "active_steps").value_or(0),
                                     "polar"));
      });
  // In SQL a sum with a NULL term is NULL, so a day lacking either part shows 0 kcal rather than
  // half of its total.
  run(QStringLiteral("SELECT summary_id, day, active_kilocalories + bmr_kilocalories AS calories, steps "
                     "FROM garmin_daily_activity_entities"),
      {QStringLiteral("summary_id")}, QStringLiteral("day"), [&](const db::Row& row) {
        out.push_back(activityResult(textOf(row, "summary_id"), integerOf(row, "day").value_or(0),
                                     integerOf(row, "calories").value_or(0), integerOf(row, "steps").value_or(0), "garmin"));
      });
  sortNewestFirst(out);
  cutToLimit(out, q.options);
  return out;
}

template <class T>
void takePage(std::vector<T>& items, const SearchOptions& options) {
  // The offset is held to the list's size, so the erase stays in range: of 5 items, offset 3 with
  // limit 10 leaves 2, and offset 9 leaves none. Unlike page, this applies the offset even without
  // a limit.
  const std::size_t skip = std::min(items.size(), static_cast<std::size_t>(std::max(0, options.offset)));
  items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(skip));
  if (options.limit && items.size() > static_cast<std::size_t>(std::max(0, *options.limit)))
    items.resize(static_cast<std::size_t>(std::max(0, *options.limit)));
}

// Matches the title or the name of the view, ignoring case; an empty text matches each widget. The
// results carry no timestamp, so they follow dated ones in a combined list.
std::vector<SearchResult> queryWidgets(dashboard::AbstractDashboardRepository& dashboards, const SearchOptions& options,
                                       const std::optional<QString>& text) {
  const QString needle = text.value_or(QString()).toLower();
  std::vector<const ui::VadavuvWidgetSpecV2*> found;
  // Must stay alive until the results are built, because found keeps pointers to the widgets
  // inside it.
  const auto all = dashboards.loadDashboards();
  for (const auto& d : all)
    for (const auto& w : d.widgets) {
      const QString view = ui::enumTexts(w.view()).name(w.view());
      if (needle.isEmpty() || w.title.toLower().contains(needle) || view.toLower().contains(needle)) found.push_back(&w);
    }
  // Paging before the conversion means that toMap runs only for the widgets that are returned.
  takePage(found, options);
  std::vector<SearchResult> out;
  for (const auto* w : found) {
    SearchResult r;
    r.id = w->id;
    r.domain = SearchDomain::widget;
    r.displayName = w->title;
    const QString view = ui::enumTexts(w->view()).name(w->view());
    r.previewText = QStringLiteral("Type: ") + view;
    r.data = WidgetData{view, w->toMap()};
    out.push_back(std::move(r));
  }
  return out;
}

// Matches the title, the description or the name of the workout type. An absent description is
// simply no hit.
std::vector<SearchResult> queryTemplates(planning::AbstractTrainingSessionTemplateRepository& templates,
                                         const SearchOptions& options, const std::optional<QString>& text) {
  const QString needle = text.value_or(QString()).toLower();
  std::vector<planning::TrainingSessionTemplate> found;
  for (auto& t : templates.getTemplates()) {
    const bool hit = needle.isEmpty() || t.title.toLower().contains(needle) ||
                     (t.description && t.description->toLower().contains(needle)) ||
                     planning::enumName(t.workoutType).toLower().contains(needle);
    if (hit) found.push_back(std::move(t));
  }
  // The page is cut from the sorted list, so the order has to be settled before takePage.
  // Templates created at the same time keep the repository's order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.createdDate > b.createdDate; });
  takePage(found, options);
  std::vector<SearchResult> out;
  for (const auto& t : found) {
    SearchResult r;
    r.id = t.id;
    r.domain = SearchDomain::template_;
    r.displayName = t.title;
    r.previewText = QStringLiteral("%1 • %2 steps").arg(planning::enumName(t.workoutType)).arg(t.structure.size());
    // A template without a valid creation date stays undated rather than carrying an invalid
    // timestamp into the later sort.
    if (t.createdDate.isValid()) r.timestamp = t.createdDate;
    r.data = TemplateData{};
    out.push_back(std::move(r));
  }
  return out;
}

// The templates only add a title and a workout type to the sessions, so they are optional: a null
// repository or a failed read still lists the sessions, under a generic name.
std::vector<SearchResult> queryPlannedSessions(planning::AbstractPlannedTrainingSessionRepository& sessions,
                                               planning::AbstractTrainingSessionTemplateRepository* templates,
                                               const SearchOptions& options, const std::optional<QString>& text) {
  QHash<QString, planning::TrainingSessionTemplate> byId;
  if (templates) {
    // Caught here and not left to the caller, whose handler would give up the sessions as well.
    try {
      for (auto& t : templates->getTemplates()) byId.insert(t.id, std::move(t));
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Templates could not be read for the planned-session search"), QString::fromUtf8(e.what()));
    }
  }
  const QString needle = text.value_or(QString()).toLower();
  // The patterns are written for SQL LIKE, while the comparison here is a plain contains, so
  // percent signs and backslashes are removed: a pattern %05-12% becomes 05-12 and is found in
  // 2024-05-12T00:00:00. The text is known to be present, because needle is not empty.
  std::vector<QString> forms;
  if (!needle.isEmpty())
    for (QString p : generateSearchPatterns(*text)) forms.push_back(p.remove(QLatin1Char('%')).remove(QLatin1Char('\\')));
  std::vector<planning::PlannedTrainingSession> found;
  for (auto& s : sessions.getPlannedSessions()) {
    bool hit = needle.isEmpty() || s.id.toLower().contains(needle) || s.templateId.toLower().contains(needle) ||
               (s.notes && s.notes->toLower().contains(needle)) || planning::enumName(s.status).toLower().contains(needle);
    // The date is tried only after the text fields have missed, which saves formatting it for
    // sessions that already match. Empty forms are skipped, as each string contains the empty one.
    if (!hit) {
      // The scheduled day in ISO form holds a day and month typed in any of the forms a date has.
      const QString iso = s.scheduledDate.toLocalTime().toString(Qt::ISODate);
      hit = std::any_of(forms.begin(), forms.end(), [&](const QString& f) { return !f.isEmpty() && iso.contains(f); });
    }
    if (hit) found.push_back(std::move(s));
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.scheduledDate > b.scheduledDate; });
  takePage(found, options);
  std::vector<SearchResult> out;
  for (const auto& s : found) {
    // A session may name a template that was deleted or never read; the lookup then ends at
    // constEnd, and t must not be dereferenced.
    const auto t = byId.constFind(s.templateId);
    const bool known = t != byId.constEnd();
    SearchResult r;
    r.id = s.id;
    r.domain = SearchDomain::plannedSession;
    r.displayName = known ? t->title : QStringLiteral("Scheduled Session");
    r.previewText = s.scheduledDate.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
    if (known) r.previewText += QStringLiteral(" • ") + planning::enumName(t->workoutType);
    r.timestamp = s.scheduledDate;
    // The workout type comes from the template, so it is absent when the template is unknown.
    r.data = PlannedSessionData{s.scheduledDate, known ? std::optional(planning::enumName(t->workoutType)) : std::nullopt};
    out.push_back(std::move(r));
  }
  return out;
}

// A file-backed domain never fails the search: its failure is logged and it finds nothing.
template <class F>
std::vector<SearchResult> contained(const char* what, F&& f) {
  // Ends the exception before it reaches the handler in searchDomains, which would rethrow it and
  // lose the other domains' results.
  try {
    return f();
  } catch (const std::exception& e) {
    getLogger().error(QString::fromLatin1(what) + QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace

QString domainName(SearchDomain domain) {
  switch (domain) {
    case SearchDomain::training: return QStringLiteral("training");
    case SearchDomain::sleep: return QStringLiteral("sleep");
    case SearchDomain::activity: return QStringLiteral("activity");
    case SearchDomain::widget: return QStringLiteral("widget");
    // The enumerator has an underscore because template is a C++ keyword; the name given out does
    // not.
    case SearchDomain::template_: return QStringLiteral("template");
    case SearchDomain::plannedSession: return QStringLiteral("plannedSession");
  }
  return {};
}

// An undated result writes null for its timestamp. The kind-specific data is not part of the map.
Json SearchResult::toMap() const {
  return Json{{"id", id.toStdString()},
              {"domain", domainName(domain).toStdString()},
              {"displayName", displayName.toStdString()},
              {"previewText", previewText.toStdString()},
              {"timestamp", timestamp ? Json(timestamp->toString(Qt::ISODateWithMs).toStdString()) : Json()},
              {"tags", tags}};
}

QString SearchResult::toDisplayString() const {
  return previewText.isEmpty() ? displayName : displayName + QStringLiteral(" - ") + previewText;
}

// A domain that was not searched and one that found nothing both give an empty list.
std::vector<SearchResult> SearchResultSet::getResultsForDomain(SearchDomain domain) const {
  const auto it = results.find(domain);
  return it == results.end() ? std::vector<SearchResult>{} : it->second;
}

// The lists are joined in the order of kAllDomains, and the stable sort keeps that order among
// equal times and among undated results.
std::vector<SearchResult> SearchResultSet::allResults() const {
  std::vector<SearchResult> all;
  for (SearchDomain d : kAllDomains) {
    const auto it = results.find(d);
    if (it != results.end()) all.insert(all.end(), it->second.begin(), it->second.end());
  }
  sortNewestFirst(all);
  return all;
}

// Without a text there are neither patterns nor days, so each chosen domain lists its records up
// to the limit. A text is split into one pattern for text columns and a set of days for date
// columns, and a record matches through either.
SearchResultSet searchDomains(db::Database& database, const DomainSearchSources& sources, const SearchOptions& options,
                              const std::optional<QString>& text) {
  // Read once, so that the patterns and the typed days are worked out for the same year.
  const int year = QDate::currentDate().year();
  std::vector<QString> patterns;
  std::vector<QDate> typedDays;
  if (text) {
    // As in the palette: days through the days they name, texts by the text itself.
    patterns = generateSearchPatterns(*text, year);
    // If the first pattern is not the text itself, the text is left to its days alone and the text
    // conditions fall away. Otherwise only that first pattern is kept, and the other forms are
    // covered by the typed days.
    if (patterns.front() != likePattern(*text)) patterns.clear();
    else patterns.resize(1);
    typedDays = searchDays(*text, year);
  }
  std::vector<DaySpan> tagSpans;
  // Tags are looked up by pattern, so a text that was reduced to its days skips them. A failure
  // here is only logged: the search goes on with the typed days.
  if (options.includeTags && !patterns.empty()) {
    try {
      tagSpans = matchingTagSpans(database, patterns);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error querying tags: ") + QString::fromUtf8(e.what()));
    }
  }
  std::vector<DaySpan> spans = withDays(tagSpans, typedDays);
  // Bounded by SQLite's variables: the newest days of a tag spanning decades are kept.
  constexpr qint64 kMaxDays = 30000;
  qint64 total = 0;
  std::vector<DaySpan> kept;
  // Goes backwards from the last span, so the budget is spent on the latest days first; this
  // relies on withDays returning the spans in ascending order.
  for (auto it = spans.rbegin(); it != spans.rend() && total < kMaxDays; ++it) {
    DaySpan span = *it;
    // Both ends of a span count, hence the 1 in each formula. With 29990 days already taken, 10
    // remain, so a span of 25 days is shortened to begin 9 days before its last. A single span of
    // 40000 days begins 29999 days before its last.
    if (total + span.first.daysTo(span.last) + 1 > kMaxDays) span.first = span.last.addDays(-(kMaxDays - total - 1));
    total += span.first.daysTo(span.last) + 1;
    // Inserting at the front restores the ascending order that the backward walk reversed.
    kept.insert(kept.begin(), span);
  }
  spans = std::move(kept);
  const Query q{patterns, spans, options};
  SearchResultSet set;
  for (SearchDomain d : kAllDomains) {
    if (options.domains && !options.domains->count(d)) continue;
    // The entry is created before the search runs, so a searched domain has a list in the set even
    // if it stays empty.
    std::vector<SearchResult>& list = set.results[d];
    try {
      switch (d) {
        case SearchDomain::training: list = queryTraining(database, q); break;
        case SearchDomain::sleep: list = querySleep(database, q); break;
        case SearchDomain::activity: list = queryActivity(database, q); break;
        case SearchDomain::widget:
          // A source that was not supplied is raised as an exception, so it takes the same path as
          // a failed read: one log entry and an empty list.
          list = contained("Error searching widgets: ", [&] {
            if (!sources.dashboards) throw std::runtime_error("no dashboards");
            return queryWidgets(*sources.dashboards, options, text);
          });
          break;
        case SearchDomain::template_:
          list = contained("Error searching templates: ", [&] {
            if (!sources.templates) throw std::runtime_error("no templates");
            return queryTemplates(*sources.templates, options, text);
          });
          break;
        case SearchDomain::plannedSession:
          list = contained("Error searching planned sessions: ", [&] {
            if (!sources.plannedSessions) throw std::runtime_error("no planned sessions");
            return queryPlannedSessions(*sources.plannedSessions, sources.templates.get(), options, text);
          });
          break;
      }
    } catch (const std::exception& e) {
      // Reached by failures of the database queries, since the repository domains handle theirs in
      // contained. Rethrowing gives up the whole set, including the domains already searched.
      getLogger().error(QStringLiteral("Error in VadavuvSearchQuery.search: ") + QString::fromUtf8(e.what()));
      throw;
    }
    // One result per id within a domain.
    std::set<QString> seen;
    // insert reports false for an id seen before, so the first result with an id stays, which in
    // the sorted lists is the newest. Ids a, b, a leave a, b. The limit was applied earlier, so a
    // list may end up shorter than the limit.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const SearchResult& r) { return !seen.insert(r.id).second; }),
               list.end());
  }
  return set;
}

}  // namespace vadavuv::search
