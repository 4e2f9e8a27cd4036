#pragma once

#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_values.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vadavuv::explorer {

// The session id of a table row: "id", else the first key ending in ".training.id" or ".id"
// (the search stops at that first key, with or without a value).
std::optional<QString> extractSessionId(const Json& row);
// A tag map's name: its custom name, else its tag type code; empty when it has neither.
QString tagMapName(const Json& tag);
// "training.distance>5000,6000 tags=long": each filter's metric, symbol and values joined by
// ",", filters joined by one blank.
QString filterQueryText(const std::vector<ui::VadavuvFilter>& filters);
// The names the table query asks for: the chosen columns (or the six defaults before any column
// edit), "training.id" and "training.start_time" first when missing, "tags" last when missing.
QStringList sessionTableQueryNames(const QStringList& selectedVariables, bool useSelection);
// A query row with its keys cut to the text after their last point ("tags" and "_tagObjects"
// kept); a later key wins over an earlier one that cuts to the same text.
Json shortenRowKeys(const Json& row);
// The start time of a row: the first key that is or ends in "start_time", when a date-time.
std::optional<QDateTime> rowStartTime(const Json& row);
// Newest first; rows without a start time keep their place relative to each other.
void sortNewestFirst(std::vector<Json>& rows);
// How the explorer's table reads date-times and row dates of query rows.
ui::DataTableValueReader queryRowValueReader();
// The table's tags: one per tag map of each row with a session id.
std::vector<ui::VadavuvDataTableTag> tableTagsOf(const std::vector<Json>& rows);

}  // namespace vadavuv::explorer
