/*
 * Builds AccountText's table from the same list as its enum, so an enumerator's number is the
 * index of its row.
 */
#include "l10n/texts/account_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kAccountTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/account_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kAccountTextTable{"AccountText", kAccountTextRows, std::size(kAccountTextRows)};

}  // namespace vadavuv::l10n
