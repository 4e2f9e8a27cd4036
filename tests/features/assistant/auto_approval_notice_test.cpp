// Turning automatic approval on from a card: the chat's notice says so, in the app's language,
// also when the call was no longer waiting.
#include "features/assistant/streaming_chat_fixture.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

TEST(AutoApprovalNotice, SaysAutomaticApprovalIsOnInEitherLanguage) {
  struct Case {
    const char* locale;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"en", "Auto-approval Enabled", "AI tool calls will now be approved automatically. You can change this in Settings."},
      {"fi", "Automaattinen hyväksyntä päällä",
       "Tekoälyn työkalukutsut hyväksytään nyt automaattisesti. Voit muuttaa tätä asetuksista."},
  };
  for (const Case& c : cases) {
    l10n::AppLocalizations::setCurrentLocale(c.locale);
    StreamingChat e;
    e.chat()->approveAndDontAskAgain(QStringLiteral("no-such-call"));
    ASSERT_EQ(e.notices.size(), 1u) << c.locale;
    EXPECT_EQ(e.notices[0].first, QString::fromUtf8(c.title)) << c.locale;
    EXPECT_EQ(e.notices[0].second, QString::fromUtf8(c.message)) << c.locale;
  }
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::assistant
