#pragma once

// Settings: athlete settings and zones, storage, backups, the HTTP API, licenses (l10n/texts/settings_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class SettingsText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/settings_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kSettingsTextTable;
template <>
struct TextTableOf<SettingsText> {
  static constexpr const TextTable* table = &kSettingsTextTable;
};

}  // namespace vadavuv::l10n
