/*
 * Makes an enum of the wizard's texts and links it to their table.
 */
#pragma once

// The onboarding wizard's texts (l10n/texts/onboarding_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class OnboardingText {
// Takes just the key; the texts and note fall into the unused variadic part.
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/onboarding_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kOnboardingTextTable;
template <>
struct TextTableOf<OnboardingText> {
  static constexpr const TextTable* table = &kOnboardingTextTable;
};

}  // namespace vadavuv::l10n
