/*
 * Ties a widget's time range to one training session, so that a choice of session is stored as
 * nothing more than its exact start and end. withChosenSession writes that span into a spec,
 * chosenSessionIndex finds the session again by comparing the same instants, and shownSessionIndex
 * falls back to a session starting within the range. Both directions use sessionInstantSpan, so a
 * change there affects writing and matching together.
 */
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_choice.h"

#include "common_components/query/widget_query_scope.h"
#include "features/training/model/session_wall_clock.h"
#include "features/training/screens/components/graph/session_chart_rows.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

namespace vadavuv::home {

namespace {

QDateTime instant(const DateTime& wallClock, qint64 offsetSeconds) {
  // A wall clock of 10:00 with an offset of 7200 seconds becomes 08:00 UTC.
  return QDateTime::fromMSecsSinceEpoch(wallClock.milliseconds() - offsetSeconds * 1000, Qt::UTC);
}

}  // namespace

// The end uses the start's offset too, so the span is as long as the difference between the two
// wall clocks.
DateTimeRange sessionInstantSpan(const training::TrainingSession& session) {
  return DateTimeRange{instant(session.startTime, session.startTimeUtcOffset),
                       instant(session.endTime, session.startTimeUtcOffset)};
}

ui::VadavuvWidgetSpecV2 withChosenSession(const ui::VadavuvWidgetSpecV2& spec, const training::TrainingSession& session) {
  const DateTimeRange span = sessionInstantSpan(session);
  ui::VadavuvTimeRange range;
  range.start = span.start;
  range.end = span.end;
  // The custom type marks the range as a fixed span; chosenSessionIndex rejects the other types.
  range.type = ui::VadavuvTimeRangeQuickSelection::custom;
  return ui::components::applyWidgetQueryScope(spec, {.timeRange = range});
}

bool queryHasNoTimeRange(const ui::VadavuvWidgetSpecV2& spec) {
  const auto* query = spec.data.analyticsQuery();
  // False also when the spec has no analytics query at all.
  return query && !query->timeRange;
}

std::optional<std::size_t> chosenSessionIndex(const ui::VadavuvWidgetSpecV2& spec,
                                              const std::vector<training::TrainingSession>& sessions) {
  const ui::VadavuvTimeRange range = ui::components::resolveWidgetQueryScope(spec).timeRange;
  if (!range.start || !range.end) return std::nullopt;
  // A quick selection is not a choice of session, even if its bounds happen to match one; a range
  // without a type is still compared.
  if (range.type && *range.type != ui::VadavuvTimeRangeQuickSelection::custom) return std::nullopt;
  const qint64 start = range.start->toMSecsSinceEpoch();
  const qint64 end = range.end->toMSecsSinceEpoch();
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const DateTimeRange span = sessionInstantSpan(sessions[i]);
    // Both ends must agree to the millisecond, and of sessions with equal spans the first is
    // returned.
    if (span.start.toMSecsSinceEpoch() == start && span.end.toMSecsSinceEpoch() == end) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> shownSessionIndex(const ui::VadavuvWidgetSpecV2& spec,
                                             const std::vector<training::TrainingSession>& sessions) {
  if (auto chosen = chosenSessionIndex(spec, sessions)) return chosen;
  const ui::components::WidgetQueryScope scope = ui::components::resolveWidgetQueryScope(spec);
  // A scope with no start, end or type names no period, so no session is picked for it.
  if (!scope.timeRange.start && !scope.timeRange.end && !scope.timeRange.type) return std::nullopt;
  const DateTimeRange range = scope.toDateTimeRange();
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const QDateTime start = sessionInstantSpan(sessions[i]).start;
    // Only the start has to lie in the range, bounds included, so a session running past the end
    // still counts. The first match in the list's order wins, which makes the caller's sorting
    // decide.
    if (start >= range.start && start <= range.end) return i;
  }
  return std::nullopt;
}

QString sessionChoiceLabel(const training::TrainingSession& session) {
  // Shown in the session's wall-clock time, not as the UTC instant used for matching.
  const QString start = training::sessionWallClock(session, session.startTime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  const qint64 ms = session.duration.count() / 1000;
  return start + QStringLiteral(" · ") + ui::sportDisplayName(session.sessionType()) + QStringLiteral(" · ") + training::formatElapsed(ms);
}

}  // namespace vadavuv::home
