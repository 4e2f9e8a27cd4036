#pragma once

#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::dashboard {
class AbstractDashboardRepository;
}
namespace vadavuv::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
}  // namespace vadavuv::planning

namespace vadavuv::search {

// The kinds of record the assistant's attachment picker and mentions look through, in order.
enum class SearchDomain { training, sleep, activity, widget, template_, plannedSession };
// "training", "sleep", "activity", "widget", "template", "plannedSession".
QString domainName(SearchDomain domain);
inline constexpr SearchDomain kAllDomains[] = {SearchDomain::training, SearchDomain::sleep,  SearchDomain::activity,
                                               SearchDomain::widget,   SearchDomain::template_, SearchDomain::plannedSession};

struct SearchOptions {
  std::optional<std::set<SearchDomain>> domains;  // none: all six
  bool includeTags = false;
  std::optional<int> limit;  // per domain; none: no limit
  int offset = 0;            // per query, for paging
};

struct TrainingData {
  QString type;
  double distance = 0;
  qint64 durationSeconds = 0;
  QString integration;
  QDateTime startTime;
};
struct SleepData {
  QString type;
  QDateTime date;
  qint64 duration = 0;  // seconds, for every provider
  qint64 sleepScore = 0;
  QString integration;
};
struct ActivityData {
  QDateTime date;
  qint64 calories = 0;
  qint64 steps = 0;
  QString integration;
};
struct WidgetData {
  QString view;
  Json spec;
};
struct TemplateData {};
struct PlannedSessionData {
  QDateTime scheduledDate;
  std::optional<QString> workoutType;
};

// One found record: what a list row shows and what its attachment is made from.
struct SearchResult {
  using Data = std::variant<TrainingData, SleepData, ActivityData, WidgetData, TemplateData, PlannedSessionData>;
  QString id;
  SearchDomain domain = SearchDomain::training;
  QString displayName;
  QString previewText;
  std::optional<QDateTime> timestamp;
  Json tags = Json::array();
  Data data;

  Json toMap() const;
  // The display name, then " - " and the preview when there is one.
  QString toDisplayString() const;
};

struct SearchResultSet {
  // Every searched domain has an entry, possibly empty.
  std::map<SearchDomain, std::vector<SearchResult>> results;
  std::vector<SearchResult> getResultsForDomain(SearchDomain domain) const;
  // All domains' results, later timestamps first, undated ones last.
  std::vector<SearchResult> allResults() const;
};

// Where the file-backed domains are read; a missing one gives its domain no results.
struct DomainSearchSources {
  std::shared_ptr<dashboard::AbstractDashboardRepository> dashboards;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
};

// Searches the requested domains in order: stored sessions, nights (Oura, Polar, Garmin), days
// of activity (Oura, Polar, Garmin), dashboard widgets, templates and planned sessions. A text
// that names a day finds the records of that day; with `includeTags`, the records inside the
// days of a tag whose id, type or name matches. Values are bound, never spliced. A failing
// file-backed domain is logged and gives none; a failing database read throws. Results of one
// domain with the same id come once.
SearchResultSet searchDomains(db::Database& database, const DomainSearchSources& sources, const SearchOptions& options,
                              const std::optional<QString>& text);

}  // namespace vadavuv::search
