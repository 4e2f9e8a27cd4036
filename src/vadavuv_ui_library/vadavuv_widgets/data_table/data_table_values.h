#pragma once

#include "utils/json.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vadavuv::ui {

// A tag shown in a table row: the row whose id equals `rowId` carries it.
struct VadavuvDataTableTag {
  QString name;
  QColor color;
  QString rowId;
  bool operator==(const VadavuvDataTableTag&) const = default;
};

// What the table cannot read from a row by itself: the query layer's date-time values and the
// date of a whole row. Without them no value counts as a date-time and rows have no date.
struct DataTableValueReader {
  std::function<std::optional<QDateTime>(const Json& value)> dateTime;
  std::function<std::optional<QDateTime>(const Json& row)> rowDate;
  // A cell's shown text where the stored value stands for a name (a sport's type); none keeps the
  // usual formatting. Sorting and the rows themselves keep the stored value.
  std::function<std::optional<QString>(const QString& key, const Json& value)> cellText;
};

// A table's reading of a session's sport: under "type" (a row with shortened keys),
// "training.type" or an integration's "garmin.training.type", a text value shows as the sport's
// display name; none for any other cell (a sleep's "sleep.type" is no sport).
std::optional<QString> sportCellText(const QString& key, const Json& value);

// The key under which a row keeps its id: for training rows the first key containing
// "training.id", else (any row) the first containing "id", else "id" (case-insensitive).
QString getIdKey(const Json& row);
// The row's id as text; none when the row has no value under its id key.
std::optional<QString> dataTableRowId(const Json& row);

// Order of two cells of one column: absent values count as 0 against numbers and date-times and
// sort first against anything else; numbers and date-times (as epoch milliseconds) compare by
// value, texts by code units, booleans false before true, mixed kinds by their text forms.
int compareVadavuvDataTableCellValues(const Json& a, const Json& b, const DataTableValueReader& reader = {});

// The table's least width: check-box, date, one slot per column entry ("tags" included), the
// tags column's extra room and the menu column.
int dataTableMinimumWidth(const QStringList& columns, bool selectable, bool phoneSize);

// The date column shows dates only: "dd.MM.yyyy HH:mm" becomes "dd.MM.yyyy".
QString dateOnlyPattern(const QString& pattern);

}  // namespace vadavuv::ui
