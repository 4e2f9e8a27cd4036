#pragma once

// The integration pages, the historical import and account archives (l10n/texts/integration_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class IntegrationText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/integration_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kIntegrationTextTable;
template <>
struct TextTableOf<IntegrationText> {
  static constexpr const TextTable* table = &kIntegrationTextTable;
};

}  // namespace vadavuv::l10n
