/*
 * Turns search results into the attachments the assistant's chat takes. The variant inside a
 * result picks the fromData overload, which joins the result's common fields, such as id, name and
 * tags, with the figures of its kind. Values that carry no information become absent optionals
 * instead of zeros or empty lists.
 */
#include "features/search/domain/attachment_converter.h"

#include <algorithm>

namespace vadavuv::search {

using namespace assistant;

namespace {

DateTime toDateTime(const QDateTime& value) { return DateTime::fromQDateTime(value); }

// Anything but a filled JSON array counts as no tags, including a null value.
std::optional<Json> tagsOf(const SearchResult& result) {
  if (!result.tags.is_array() || result.tags.empty()) return std::nullopt;
  return result.tags;
}

std::optional<qint64> atLeastOne(qint64 value) { return value >= 1 ? std::optional<qint64>(value) : std::nullopt; }

AgentAttachment fromData(const SearchResult& r, const TrainingData& d) {
  TrainingSessionAttachment a;
  a.trainingSessionId = r.id;
  a.sportType = d.type;
  a.startTime = toDateTime(d.startTime);
  if (d.distance > 0) a.distance = d.distance;
  if (d.durationSeconds >= 1) a.durationMinutes = d.durationSeconds / 60;
  a.integration = d.integration;
  a.tags = tagsOf(r);
  return a;
}

AgentAttachment fromData(const SearchResult& r, const SleepData& d) {
  SleepDataAttachment a;
  a.sleepSessionId = r.id;
  // The night's date serves as its start, and the end is derived from it, not read from the
  // record.
  a.sleepStart = toDateTime(d.date);
  // Every provider's night is stored in seconds; the end lies the whole minutes after the start.
  const qint64 minutes = d.duration / 60;
  a.totalSleepMinutes = atLeastOne(minutes);
  // Built from the same whole minutes as the total, so the two agree: 27030 s gives 450 minutes
  // and an end 27000 s after the start. A negative duration is clamped, so the end never precedes
  // the start.
  a.sleepEnd = a.sleepStart.plusSeconds(std::max<qint64>(0, minutes) * 60);
  a.sleepQuality = QString::number(d.sleepScore) + QStringLiteral("/100");
  a.sleepScore = d.sleepScore;
  a.integration = d.integration;
  a.tags = tagsOf(r);
  return a;
}

AgentAttachment fromData(const SearchResult& r, const ActivityData& d) {
  DailyActivityAttachment a;
  a.date = toDateTime(d.date);
  a.steps = atLeastOne(d.steps);
  a.caloriesBurned = atLeastOne(d.calories);
  a.integration = d.integration;
  a.tags = tagsOf(r);
  return a;
}

AgentAttachment fromData(const SearchResult& r, const WidgetData& d) {
  WidgetAttachment a;
  a.widgetId = r.id;
  a.widgetName = r.displayName;
  a.widgetType = d.view;
  a.widgetConfig = d.spec;
  return a;
}

// The data parameter is unnamed because it only selects this overload; id and name come from the
// result.
AgentAttachment fromData(const SearchResult& r, const TemplateData&) {
  TrainingSessionTemplateAttachment a;
  a.templateId = r.id;
  a.templateName = r.displayName;
  return a;
}

AgentAttachment fromData(const SearchResult& r, const PlannedSessionData& d) {
  PlannedTrainingSessionAttachment a;
  a.plannedSessionId = r.id;
  a.scheduledDate = toDateTime(d.scheduledDate);
  a.sessionName = r.displayName;
  a.workoutType = d.workoutType;
  return a;
}

}  // namespace

// A new alternative in the result's variant needs its own fromData overload above, or the visit
// does not compile.
AgentAttachment searchResultToAttachment(const SearchResult& result) {
  // The kind follows the record's data; every kind of result has one.
  return std::visit([&](const auto& data) { return fromData(result, data); }, result.data);
}

std::vector<AgentAttachment> searchResultsToAttachments(const std::vector<SearchResult>& results) {
  std::vector<AgentAttachment> out;
  out.reserve(results.size());
  for (const SearchResult& r : results) out.push_back(searchResultToAttachment(r));
  return out;
}

}  // namespace vadavuv::search
