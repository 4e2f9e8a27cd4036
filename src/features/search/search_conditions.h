#pragma once

#include "data/table/sql_value.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace vadavuv::db {
class Database;
}

// The pieces of SQL the searches share; every value is bound, never spliced.
namespace vadavuv::search::conditions {

// "(c1 LIKE ? ESCAPE '\' OR c2 LIKE ? ...)" over every pattern; "0" when there are none.
QString likeAny(const QStringList& columns, const std::vector<QString>& patterns, db::SqlArgs& args);

// One span of whole local days, both ends included.
struct DaySpan {
  QDate first;
  QDate last;
};
// Stored seconds of a local midnight.
qint64 midnightSeconds(const QDate& day);
// Spans that touch or overlap are joined.
std::vector<DaySpan> mergedSpans(std::vector<DaySpan> spans);
// The spans with one more span of one day for each of `days`, joined.
std::vector<DaySpan> withDays(std::vector<DaySpan> spans, const std::vector<QDate>& days);
// "<local day of col> IN (...)" for a column of stored seconds, every day of the spans bound as
// its local midnight; "0" when there are none.
QString secondsInSpans(const QString& column, const std::vector<DaySpan>& spans, db::SqlArgs& args);
// The same for a column of ISO-8601 day texts ("2024-05-04", or with a time after it).
QString dayTextInSpans(const QString& column, const std::vector<DaySpan>& spans, db::SqlArgs& args);
// The day spans of the tags whose own id, type code or custom name matches a pattern, from the
// local day of their first day to that of their last (older rows kept times in those columns).
std::vector<DaySpan> matchingTagSpans(db::Database& database, const std::vector<QString>& patterns);

}  // namespace vadavuv::search::conditions
