#pragma once

#include "utils/json.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::search {

// The generic text search: training sessions whose sport, integration, notes or tags contain
// the text, that started on a day the text names, or inside the days of a tag whose id, type or
// name holds it. Garmin nights and days are found as Oura's and Polar's are. Rows newest first, each with
// "resultType" "training", "integration", "id", "type", "distance", "duration" (seconds),
// "avgHeartRate", "startTime" (ISO-8601, UTC) and "tags" ({"color", "customName",
// "tagTypeCode"}). Then the Oura and Polar nights whose id, type or day (Oura) or day or device
// (Polar) contain the text, or whose provider day is the one named: sleep search result maps
// ("resultType" "sleep") with the tags that start on their day. Then the Oura days whose id
// contains the text, and the Oura and Polar days on the named day or inside the day span of a tag
// whose type matches (a Polar day found by a tag only when its id contains the text):
// "resultType" "activity", "id", "date" (local ISO-8601), "calories", "steps", "integration" and
// the tags of their day. Every row newest first (a session by its start, a night or a day by its
// day). Throws on database errors.
std::vector<Json> performGenericSearch(db::Database& database, const QString& text);

// The LIKE patterns of a search text, each bound as a value: the text itself with its wildcards
// escaped; for a day, month and year ("5.3.2024", "5-3-2024") also the eight ways a stored date
// writes it (year or day first, "-" or "/", digits as typed and two-digit); for a day and month
// alone ("5.3") only those forms for each year from five before `currentYear` to five after.
std::vector<QString> generateSearchPatterns(const QString& text, int currentYear);
std::vector<QString> generateSearchPatterns(const QString& text);
// The days a text names: the date typed, or a day and month in each of those eleven years.
std::vector<QDate> searchDays(const QString& text, int currentYear);

// The day a search text names: 2024-05-01, 1.5.2024, 01.05.2024, 1/5/2024 (day first).
std::optional<QDate> parseSearchDate(const QString& text);

// SQLite refuses LIKE patterns longer than this many bytes ("pattern too complex").
inline constexpr qsizetype kMaxLikePatternBytes = 50'000;

// The text with LIKE's wildcards escaped by a backslash, between two "%"; cut after the last
// whole character that keeps the pattern within kMaxLikePatternBytes (a longer text is searched
// by its beginning).
QString likePattern(const QString& text);

}  // namespace vadavuv::search
