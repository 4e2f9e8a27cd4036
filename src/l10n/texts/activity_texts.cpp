/*
 * Holds the rows behind the ActivityText keys, in the list's order, because TextKey::row() uses a
 * key's number as the index.
 */
#include "l10n/texts/activity_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kActivityTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/activity_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kActivityTextTable{"ActivityText", kActivityTextRows, std::size(kActivityTextRows)};

}  // namespace vadavuv::l10n
