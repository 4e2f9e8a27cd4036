/*
 * Builds the tag rows from the same list that yields the enum, so row positions and enumerator
 * values stay in step.
 */
#include "l10n/texts/tag_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kTagTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/tag_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kTagTextTable{"TagText", kTagTextRows, std::size(kTagTextRows)};

}  // namespace vadavuv::l10n
