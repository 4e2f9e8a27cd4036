#pragma once

// The sessions and metrics explorers, their workbench, filters and saved filters (l10n/texts/explorer_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class ExplorerText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/explorer_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kExplorerTextTable;
template <>
struct TextTableOf<ExplorerText> {
  static constexpr const TextTable* table = &kExplorerTextTable;
};

}  // namespace vadavuv::l10n
