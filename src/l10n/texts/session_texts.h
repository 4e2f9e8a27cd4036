#pragma once

// A training session's page: statistics, laps, zones, efficiency, trimming, comparing (l10n/texts/session_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class SessionText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/session_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kSessionTextTable;
template <>
struct TextTableOf<SessionText> {
  static constexpr const TextTable* table = &kSessionTextTable;
};

}  // namespace vadavuv::l10n
