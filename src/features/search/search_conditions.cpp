#include "features/search/search_conditions.h"

#include "data/table/database.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace vadavuv::search::conditions {

namespace {

std::optional<qint64> integerOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  if (v && std::holds_alternative<qint64>(*v)) return std::get<qint64>(*v);
  if (v && std::holds_alternative<double>(*v)) return static_cast<qint64>(std::get<double>(*v));
  return std::nullopt;
}

}  // namespace

// "(c1 LIKE ? OR c2 LIKE ? ...)" over every pattern, the patterns bound in order.
QString likeAny(const QStringList& columns, const std::vector<QString>& patterns, db::SqlArgs& args) {
  QStringList terms;
  for (const QString& p : patterns) {
    for (const QString& c : columns) {
      terms << c + QStringLiteral(" LIKE ? ESCAPE '\\'");
      args.push_back(p);
    }
  }
  return terms.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Stored seconds of a local midnight.
qint64 midnightSeconds(const QDate& day) { return day.startOfDay().toSecsSinceEpoch(); }

// Spans that touch or overlap are joined, so a tag type placed on many days binds few values.
std::vector<DaySpan> mergedSpans(std::vector<DaySpan> spans) {
  std::sort(spans.begin(), spans.end(), [](const DaySpan& a, const DaySpan& b) { return a.first < b.first; });
  std::vector<DaySpan> out;
  for (const DaySpan& s : spans) {
    if (!out.empty() && s.first <= out.back().last.addDays(1)) {
      out.back().last = std::max(out.back().last, s.last);
    } else {
      out.push_back(s);
    }
  }
  return out;
}

// The typed days (one for a full date, eleven for a day and month) as spans of one day each,
// joined with the day spans of the matching tags.
std::vector<DaySpan> withDays(std::vector<DaySpan> spans, const std::vector<QDate>& days) {
  for (const QDate& d : days) spans.push_back({d, d});
  return mergedSpans(std::move(spans));
}

// "<local day of col> IN (...)" for a column of stored seconds: every day of the spans as its
// local midnight, bound; SQLite looks each row up in the list instead of testing every span.
QString secondsInSpans(const QString& column, const std::vector<DaySpan>& spans, db::SqlArgs& args) {
  QStringList marks;
  for (const DaySpan& s : spans)
    for (QDate d = s.first; d <= s.last; d = d.addDays(1)) {
      marks << QStringLiteral("?");
      args.push_back(midnightSeconds(d));
    }
  if (marks.isEmpty()) return QStringLiteral("0");
  return QStringLiteral("(CAST(strftime('%s', %1, 'unixepoch', 'localtime', 'start of day', 'utc') AS INTEGER) IN (%2))")
      .arg(column, marks.join(QLatin1Char(',')));
}

// The same for a column of ISO-8601 day texts ("2024-05-04", or with a time after it).
QString dayTextInSpans(const QString& column, const std::vector<DaySpan>& spans, db::SqlArgs& args) {
  QStringList marks;
  for (const DaySpan& s : spans)
    for (QDate d = s.first; d <= s.last; d = d.addDays(1)) {
      marks << QStringLiteral("?");
      args.push_back(d.toString(Qt::ISODate));
    }
  if (marks.isEmpty()) return QStringLiteral("0");
  return QStringLiteral("(substr(%1, 1, 10) IN (%2))").arg(column, marks.join(QLatin1Char(',')));
}

// The day spans of the tags whose own id, type code or custom name matches a pattern: from the
// local day of their first day to that of their last (older rows kept times in those columns).
std::vector<DaySpan> matchingTagSpans(db::Database& database, const std::vector<QString>& patterns) {
  db::SqlArgs args;
  const QString where = likeAny({QStringLiteral("t.id"), QStringLiteral("a.tag_type_code"), QStringLiteral("a.custom_name")},
                                patterns, args);
  std::vector<DaySpan> spans;
  for (const auto& row : database.select(
           QStringLiteral("SELECT t.start_day AS start_day, t.end_day AS end_day FROM tags t "
                          "JOIN abstract_tags a ON a.id = t.abstract_tag_id WHERE %1 LIMIT 20000")
               .arg(where),
           args)) {
    const QDate first = QDateTime::fromSecsSinceEpoch(integerOf(row, "start_day").value_or(0)).date();
    const QDate last = QDateTime::fromSecsSinceEpoch(integerOf(row, "end_day").value_or(0)).date();
    spans.push_back({first, std::max(first, last)});
  }
  return mergedSpans(std::move(spans));
}

}  // namespace vadavuv::search::conditions
