#pragma once

// Sleep: the sleep explorer, a night's page, the sleep graphs (l10n/texts/sleep_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class SleepText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/sleep_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kSleepTextTable;
template <>
struct TextTableOf<SleepText> {
  static constexpr const TextTable* table = &kSleepTextTable;
};

}  // namespace vadavuv::l10n
