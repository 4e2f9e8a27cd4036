/*
 * Expands the chat's list into rows of key name, English, Finnish and note, and publishes them as
 * kChatTextTable.
 */
#include "l10n/texts/chat_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kChatTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/chat_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kChatTextTable{"ChatText", kChatTextRows, std::size(kChatTextRows)};

}  // namespace vadavuv::l10n
