/*
 * Gives each chat text an enumerator and ties that enum to its table.
 */
#pragma once

// The assistant chat's texts (l10n/texts/chat_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class ChatText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/chat_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kChatTextTable;
// Satisfies the TextArea concept, so a ChatText converts to a TextKey.
template <>
struct TextTableOf<ChatText> {
  static constexpr const TextTable* table = &kChatTextTable;
};

}  // namespace vadavuv::l10n
