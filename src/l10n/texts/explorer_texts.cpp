/*
 * Turns the explorers' list into the table ExplorerText keys index.
 */
#include "l10n/texts/explorer_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kExplorerTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/explorer_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

// Counted from the rows, so the bound TextKey::row() checks follows the list.
const TextTable kExplorerTextTable{"ExplorerText", kExplorerTextRows, std::size(kExplorerTextRows)};

}  // namespace vadavuv::l10n
