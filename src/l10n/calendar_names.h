#pragma once

// Names of months and weekdays in the language in effect.
#include <QString>

namespace vadavuv::l10n {

// "January" … "December" for 1 … 12 (empty otherwise), "Mon" … "Sun" for 0 … 6, in the language in effect.
QString monthName(int month);
QString weekdayShortName(int index);
// "Jan" … "Dec" for 1 … 12, "Monday" … "Sunday" for 0 … 6 (empty otherwise), in the language in effect.
QString monthShortName(int month);
QString weekdayName(int index);

}  // namespace vadavuv::l10n
