#pragma once

#include <QString>

#include <cstddef>

namespace vadavuv::duck {

// Doubles every single quote, for a value placed inside a single-quoted SQL literal.
QString escapeSql(const QString& text);

// Bound-parameter markers $first .. $(first + count - 1), comma-separated, each written through
// `pattern` ("$%1" gives "$2, $3"; "($%1)" gives value rows "($2), ($3)").
QString parameterList(std::size_t first, std::size_t count, const QString& pattern = QStringLiteral("$%1"));

// Integration name to the small code the analytical tables store (same as the relational
// integration columns): polar 0, oura 1, garmin 2, vadavuv 3, apple_health 4, intervals 5, other 6.
int sourceToInt(const QString& integration);
QString formatSourceInt(const QString& integration);
// Code back to the name; "unknown" for anything outside 0..5.
QString intToSource(int code);

}  // namespace vadavuv::duck
