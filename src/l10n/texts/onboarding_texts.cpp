/*
 * Turns the onboarding list into a table of rows.
 */
#include "l10n/texts/onboarding_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// The header expands the same list with another macro, which yields enumerators instead of rows.
constexpr TextRow kOnboardingTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/onboarding_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kOnboardingTextTable{"OnboardingText", kOnboardingTextRows, std::size(kOnboardingTextRows)};

}  // namespace vadavuv::l10n
