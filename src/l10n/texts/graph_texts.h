#pragma once

// Graphs and charts: their editors, legends, hovers and correlations (l10n/texts/graph_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class GraphText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/graph_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kGraphTextTable;
template <>
struct TextTableOf<GraphText> {
  static constexpr const TextTable* table = &kGraphTextTable;
};

}  // namespace vadavuv::l10n
