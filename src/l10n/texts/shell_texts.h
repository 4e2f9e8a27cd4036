#pragma once

// The navigation shell's texts: the menu bar, the sidebar and tab bar, the top bar, the command palette and the detail windows' frames (l10n/texts/shell_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class ShellText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/shell_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kShellTextTable;
template <>
struct TextTableOf<ShellText> {
  static constexpr const TextTable* table = &kShellTextTable;
};

}  // namespace vadavuv::l10n
