/*
 * Walks the wizard's texts by their enum numbers in both languages, then compares a few with their
 * exact wording. Both lookups are by language code, so no current locale is set or needs clearing.
 */
#include <gtest/gtest.h>

#include "l10n/app_localizations.h"
#include "l10n/texts/onboarding_texts.h"

namespace vadavuv::l10n {
namespace {

// Every text of the wizard exists in both languages, and the Finnish one is a translation.
TEST(OnboardingTexts, EveryTextHasItsFinnishForm) {
  const auto& en = lookupAppLocalizations("en");
  const auto& fi = lookupAppLocalizations("fi");
  // Relies on the enumerators being numbered without gaps; a new one is covered only if it is
  // declared between these two.
  for (int i = static_cast<int>(OnboardingText::welcomeTitle); i <= static_cast<int>(OnboardingText::integrationWorking); ++i) {
    const auto text = static_cast<OnboardingText>(i);
    SCOPED_TRACE(i);
    EXPECT_FALSE(en.text(text).isEmpty());
    EXPECT_FALSE(fi.text(text).isEmpty());
    // This text is exempt from the comparison, so it may read the same in both languages.
    if (text != OnboardingText::oneWidget) {
      EXPECT_NE(en.text(text), fi.text(text));
    }
  }
  struct Case {
    OnboardingText text;
    const char* english;
    const char* finnish;
  };
  const Case cases[] = {
      {OnboardingText::welcomeTitle, "Welcome to Vadavuv!", "Tervetuloa Vadavuviin!"},
      {OnboardingText::skipForNow, "Skip for now", "Ohita toistaiseksi"},
      {OnboardingText::manyWidgets, "%1 widgets", "%1 widgetiä"},
      {OnboardingText::zonesLater, "You can change these later in Settings.",
       "Jos ohitat tämän vaiheen, käytetään oletusarvoja."},
  };
  // The "%1" is expected as it stands, since text() is given no argument to fill it with.
  for (const auto& c : cases) {
    EXPECT_EQ(en.text(c.text), QString::fromUtf8(c.english));
    EXPECT_EQ(fi.text(c.text), QString::fromUtf8(c.finnish));
  }
}

}  // namespace
}  // namespace vadavuv::l10n
