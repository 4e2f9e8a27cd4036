#pragma once

#include <QString>

namespace vadavuv::ui {

// The one name a sport is shown by wherever it appears: the short spellings of a sport read as
// its full name ("run", "RUNNING" -> "Running", "bike" -> "Cycling"); any other type with its
// "_" as blanks and the first letter upper-cased ("trail_running" -> "Trail running").
QString sportDisplayName(const QString& sportType);

}  // namespace vadavuv::ui
