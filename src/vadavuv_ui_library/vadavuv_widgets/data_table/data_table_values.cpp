/*
 * Interprets single cells and rows for the table: how two values compare, which key holds a row's
 * id, when a text is a sport, how wide the table must be. Comparison tries numbers first and falls
 * back to text. What counts as a date-time is left to the reader passed in.
 */
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_values.h"

#include "utils/util.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <QRegularExpression>

namespace vadavuv::ui {
namespace {

// Uses only `<`, so a NaN on either side comes out as equal.
template <class T>
int sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

std::optional<QDateTime> dateTimeOf(const Json& v, const DataTableValueReader& reader) {
  // Calling an empty std::function throws, and the default reader has none set.
  if (!reader.dateTime) return std::nullopt;
  return reader.dateTime(v);
}

// Numbers and date-times compare by value; none for any other kind.
std::optional<double> numericOf(const Json& v, const DataTableValueReader& reader) {
  if (v.is_number()) return v.get<double>();
  if (const auto dt = dateTimeOf(v, reader)) return static_cast<double>(dt->toMSecsSinceEpoch());
  return std::nullopt;
}

QString textForm(const Json& v, const DataTableValueReader& reader) {
  if (const auto dt = dateTimeOf(v, reader)) return dt->toString(Qt::ISODateWithMs);
  return jsonValueText(v);
}

}  // namespace

std::optional<QString> sportCellText(const QString& key, const Json& value) {
  const QStringList parts = key.split(QLatin1Char('.'));
  // split() returns at least one part even for an empty key, so back() is valid.
  const bool sport = parts.back() == QLatin1String("type") &&
                     (parts.size() == 1 || parts[parts.size() - 2] == QLatin1String("training"));
  if (!sport || !value.is_string()) return std::nullopt;
  return sportDisplayName(QString::fromStdString(value.get<std::string>()));
}

QString getIdKey(const Json& row) {
  if (!row.is_object()) return QStringLiteral("id");
  const auto firstContaining = [&row](const QString& part) -> std::optional<QString> {
    for (auto it = row.begin(); it != row.end(); ++it) {
      const QString key = QString::fromStdString(it.key());
      // Matched in lower case but returned as stored, because dataTableRowId() looks the key up
      // with exact case.
      if (key.toLower().contains(part)) return key;
    }
    return std::nullopt;
  };
  const auto domain = row.find("domainType");
  if (domain != row.end() && domain->is_string() && domain->get<std::string>() == "training") {
    if (auto key = firstContaining(QStringLiteral("training.id"))) return *key;
  }
  return firstContaining(QStringLiteral("id")).value_or(QStringLiteral("id"));
}

std::optional<QString> dataTableRowId(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  const auto it = row.find(getIdKey(row).toStdString());
  if (it == row.end() || it->is_null()) return std::nullopt;
  return jsonValueText(*it);
}

int compareVadavuvDataTableCellValues(const Json& a, const Json& b, const DataTableValueReader& reader) {
  const bool aAbsent = a.is_null();
  const bool bAbsent = b.is_null();
  if (aAbsent && bAbsent) return 0;
  if (aAbsent) {
    // Null acts as 0 here: it sorts after -5, before 5 and level with 0.
    if (const auto n = numericOf(b, reader)) return sign(0.0, *n);
    return -1;
  }
  if (bAbsent) {
    if (const auto n = numericOf(a, reader)) return sign(*n, 0.0);
    return 1;
  }
  const auto na = numericOf(a, reader);
  const auto nb = numericOf(b, reader);
  if (na && nb) return sign(*na, *nb);
  if (a.is_string() && b.is_string()) {
    return sign(QString::compare(QString::fromStdString(a.get<std::string>()),
                                 QString::fromStdString(b.get<std::string>()), Qt::CaseSensitive),
                0);
  }
  if (a.is_boolean() && b.is_boolean()) return a == b ? 0 : (a.get<bool>() ? 1 : -1);
  // Reached by mixed kinds, arrays and objects; a number beside a string is compared by its text.
  return sign(QString::compare(textForm(a, reader), textForm(b, reader), Qt::CaseSensitive), 0);
}

// Three columns including "tags", selectable: 48 + 88 + 360 + 150 + 60 = 706, or 48 + 70 + 390 +
// 150 = 658 on a phone, where the menu column adds nothing.
int dataTableMinimumWidth(const QStringList& columns, bool selectable, bool phoneSize) {
  int width = selectable ? 48 : 0;
  width += phoneSize ? 70 : 88;
  width += static_cast<int>(columns.size()) * (phoneSize ? 130 : 120);
  if (columns.contains(QStringLiteral("tags"))) width += 150;
  if (!phoneSize) width += 60;
  return width;
}

QString dateOnlyPattern(const QString& pattern) {
  // Cuts from the blanks before "HH:mm" to the end, so seconds or a zone after it go too. A
  // pattern without that exact text is returned unchanged.
  static const QRegularExpression time(QStringLiteral("\\s*HH:mm.*$"));
  QString out = pattern;
  const auto m = time.match(out);
  if (m.hasMatch()) out.remove(m.capturedStart(), m.capturedLength());
  return out;
}

}  // namespace vadavuv::ui
