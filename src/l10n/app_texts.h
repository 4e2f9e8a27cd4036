#pragma once

// The plain texts: keys made from the list, and the text of a key in the language in effect.
#include <QString>

namespace vadavuv::l10n {

enum class Text {
#define VADAVUV_TEXT(key, english, finnish) key,
#include "l10n/app_text_list.h"
#undef VADAVUV_TEXT
};

// The text of `key` in the localisation in effect; English before the application chose its locale.
QString uiText(Text key);

// "January" … "December" for 1 … 12 (empty otherwise), "Mon" … "Sun" for 0 … 6, in the language in effect.
QString monthName(int month);
QString weekdayShortName(int index);
// "Jan" … "Dec" for 1 … 12, "Monday" … "Sunday" for 0 … 6 (empty otherwise), in the language in effect.
QString monthShortName(int month);
QString weekdayName(int index);

}  // namespace vadavuv::l10n
