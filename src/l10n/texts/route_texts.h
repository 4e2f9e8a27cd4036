#pragma once

// Saved routes and their sections (l10n/texts/route_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class RouteText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/route_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kRouteTextTable;
template <>
struct TextTableOf<RouteText> {
  static constexpr const TextTable* table = &kRouteTextTable;
};

}  // namespace vadavuv::l10n
