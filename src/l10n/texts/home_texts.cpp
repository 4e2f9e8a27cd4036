/*
 * Builds HomeText's table from the list that also makes the enum.
 */
#include "l10n/texts/home_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// #key stores the enumerator's own name as the row's key.
constexpr TextRow kHomeTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/home_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kHomeTextTable{"HomeText", kHomeTextRows, std::size(kHomeTextRows)};

}  // namespace vadavuv::l10n
