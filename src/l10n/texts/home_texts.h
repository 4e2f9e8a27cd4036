#pragma once

// Home: dashboards, their tiles and widgets, premade dashboards and metrics, readiness (l10n/texts/home_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class HomeText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/home_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kHomeTextTable;
template <>
struct TextTableOf<HomeText> {
  static constexpr const TextTable* table = &kHomeTextTable;
};

}  // namespace vadavuv::l10n
