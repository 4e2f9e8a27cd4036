/*
 * Makes the table of the shared texts from their list.
 */
#include "l10n/texts/common_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// The joined "" makes a missing note an empty string, not null.
constexpr TextRow kCommonTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/common_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kCommonTextTable{"CommonText", kCommonTextRows, std::size(kCommonTextRows)};

}  // namespace vadavuv::l10n
