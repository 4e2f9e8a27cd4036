#pragma once

// Tags, tag types and assigning them (l10n/texts/tag_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class TagText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/tag_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kTagTextTable;
template <>
struct TextTableOf<TagText> {
  static constexpr const TextTable* table = &kTagTextTable;
};

}  // namespace vadavuv::l10n
