/*
 * Expands the shared text list into table rows in the same order as the header's enum values, then
 * publishes them with their count.
 */
#include "l10n/texts/sleep_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kSleepTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/sleep_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kSleepTextTable{"SleepText", kSleepTextRows, std::size(kSleepTextRows)};

}  // namespace vadavuv::l10n
