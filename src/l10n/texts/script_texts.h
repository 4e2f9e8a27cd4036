#pragma once

// Custom scripts' pages, editor and results (l10n/texts/script_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class ScriptText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/script_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kScriptTextTable;
template <>
struct TextTableOf<ScriptText> {
  static constexpr const TextTable* table = &kScriptTextTable;
};

}  // namespace vadavuv::l10n
