#pragma once

#include <QString>

namespace vadavuv::ui {

// The one name a sport is shown by wherever it appears: the short spellings of a sport read as
// its full name ("run", "RUNNING" -> "Running", "bike" -> "Cycling"); the types the app and the
// devices write in the language in effect ("running" is "Juoksu" in Finnish); any other type
// with its "_" as blanks and the first letter upper-cased ("kite_surfing" -> "Kite surfing").
QString sportDisplayName(const QString& sportType);

// A zone's name as shown: the names the app gives by default ("Zone 2", "Z2 Endurance", "New Zone") in the
// language in effect; a name the user typed as typed. The stored name is never changed.
QString zoneDisplayName(const QString& zoneName);

}  // namespace vadavuv::ui
