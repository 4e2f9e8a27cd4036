/*
 * Defines the graph texts' table over rows private to this file.
 */
#include "l10n/texts/graph_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kGraphTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/graph_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

// The extern declaration in the header gives this const external linkage.
const TextTable kGraphTextTable{"GraphText", kGraphTextRows, std::size(kGraphTextRows)};

}  // namespace vadavuv::l10n
