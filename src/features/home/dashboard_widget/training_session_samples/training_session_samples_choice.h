#pragma once

#include "features/training/model/session_model.h"
#include "utils/date_time_range.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::home {

// A samples widget shows one session: the one whose start and end its query's time range holds.
// The choice is that range, so the dashboard file keeps it without a field of its own.

// The session's start and end as the instants it stores (a loaded session holds its wall clock).
DateTimeRange sessionInstantSpan(const training::TrainingSession& session);
// A copy whose time range is the session's span, at widget level and in the query.
ui::VadavuvWidgetSpecV2 withChosenSession(const ui::VadavuvWidgetSpecV2& spec, const training::TrainingSession& session);
// No session was chosen yet: the query holds no time range of its own (a new widget; the
// dialog's widget-level fallback range is not a choice).
bool queryHasNoTimeRange(const ui::VadavuvWidgetSpecV2& spec);
// The session whose span the widget's range is, none when no session's is.
std::optional<std::size_t> chosenSessionIndex(const ui::VadavuvWidgetSpecV2& spec,
                                              const std::vector<training::TrainingSession>& sessions);
// The session the tile draws: the chosen one, else the first of `sessions` (newest first) that
// starts inside the widget's range.
std::optional<std::size_t> shownSessionIndex(const ui::VadavuvWidgetSpecV2& spec,
                                             const std::vector<training::TrainingSession>& sessions);
// "2024-03-10 10:00 · RUNNING · 00:30:00": the start on the session's own clock.
QString sessionChoiceLabel(const training::TrainingSession& session);

}  // namespace vadavuv::home
