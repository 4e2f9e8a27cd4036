#pragma once

// Activity: a day's activity details, its classes graph and the activity card (l10n/texts/activity_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class ActivityText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/activity_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kActivityTextTable;
template <>
struct TextTableOf<ActivityText> {
  static constexpr const TextTable* table = &kActivityTextTable;
};

}  // namespace vadavuv::l10n
