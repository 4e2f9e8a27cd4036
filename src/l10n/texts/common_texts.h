#pragma once

// Texts shared by many screens: names of months and weekdays, clock and short durations, plain actions (l10n/texts/common_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class CommonText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/common_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kCommonTextTable;
template <>
struct TextTableOf<CommonText> {
  static constexpr const TextTable* table = &kCommonTextTable;
};

}  // namespace vadavuv::l10n
