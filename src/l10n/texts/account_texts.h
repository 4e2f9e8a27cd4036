#pragma once

// The sign-in and registration forms, the account card and the unreachable service's notices (l10n/texts/account_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class AccountText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/account_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kAccountTextTable;
template <>
struct TextTableOf<AccountText> {
  static constexpr const TextTable* table = &kAccountTextTable;
};

}  // namespace vadavuv::l10n
