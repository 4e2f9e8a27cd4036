#pragma once

// Importing training files and the training-file reader's refusals (l10n/texts/import_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class ImportText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/import_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kImportTextTable;
template <>
struct TextTableOf<ImportText> {
  static constexpr const TextTable* table = &kImportTextTable;
};

}  // namespace vadavuv::l10n
