#pragma once

// Failure notices and the damaged-database notices (l10n/texts/notice_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class NoticeText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/notice_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kNoticeTextTable;
template <>
struct TextTableOf<NoticeText> {
  static constexpr const TextTable* table = &kNoticeTextTable;
};

}  // namespace vadavuv::l10n
