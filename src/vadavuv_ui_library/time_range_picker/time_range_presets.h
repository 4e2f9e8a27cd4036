#pragma once

#include "widget_spec/vadavuv_time_range.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

// Fixed caption of a preset ("Last 28 Days").
QString quickSelectionLabel(VadavuvTimeRangeQuickSelection selection);
// All 17 presets in enumeration order (the select).
const std::vector<VadavuvTimeRangeQuickSelection>& allQuickSelections();
// The 15 presets of the quick menu, in its own order.
const std::vector<VadavuvTimeRangeQuickSelection>& quickMenuSelections();

// The range stored when a preset is chosen: its dates as of `now` and the preset as type.
// "Custom" and "Custom (Dynamic)" give the last 30 days.
VadavuvTimeRange rangeForQuickSelection(VadavuvTimeRangeQuickSelection selection, const QDateTime& now);

// A typed date: yyyy-MM-dd, then day-first and month-first with "/" and "."; none before
// earliestRangeDate().
std::optional<QDate> parseDateText(const QString& text);
// The text is a date, but one before earliestRangeDate() ("0024-01-01").
bool isDateTextBeforeEarliest(const QString& text);

// "<start> - <end>" in `pattern`; a missing end is formatted as now.
QString formatDateRangeLabel(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                             const QString& pattern, const QDateTime& now);

}  // namespace vadavuv::ui
