// Settings signed out: the desktop's General page shows the account card with "No user info
// found" centred over the card's width and its "Sign in" under it, which opens the sign-in; a
// phone's Settings tab has its own sign-in row instead of that card.
#include <gtest/gtest.h>

#include <QLabel>

#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace settings_account_card_journey {

class SettingsAccountCardJourney : public ::testing::TestWithParam<QSize> {};

// Where the label's text stands across `within`: the text's centre, from the label's place, its
// alignment and the text's width.
int textCentreIn(const QLabel* label, const QWidget* within) {
  const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
  const int width = label->contentsRect().width();
  int left = label->contentsRect().left();
  if (label->alignment() & Qt::AlignHCenter) left += (width - std::min(width, textWidth)) / 2;
  else if (label->alignment() & Qt::AlignRight) left += width - std::min(width, textWidth);
  return label->mapTo(within, QPoint(left, 0)).x() + std::min(width, textWidth) / 2;
}

TEST_P(SettingsAccountCardJourney, SignedOutTheAccountCardCentresItsTextOverTheSignIn) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Settings"));
    app.settle();
    EXPECT_TRUE(app.waitForWidget("accountHeader")) << "a phone's Settings shows no account row";
    EXPECT_FALSE(app.find("No user info found"));
    return;
  }
  ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  app.settle();
  auto* text = qobject_cast<QLabel*>(app.waitForWidget("noUserInfoText"));
  ASSERT_TRUE(text) << "the General page shows no account card";
  EXPECT_EQ(text->text(), "No user info found");
  QWidget* signIn = app.find("settingsSignInButton");
  ASSERT_TRUE(signIn);
  // The card: the nearest widget holding both.
  QWidget* card = text->parentWidget();
  while (card && !card->isAncestorOf(signIn)) card = card->parentWidget();
  ASSERT_TRUE(card);
  const int centre = card->width() / 2;
  EXPECT_NEAR(textCentreIn(text, card), centre, 2) << "the text stands off the card's centre (card " << card->width() << " px)";
  EXPECT_NEAR(signIn->mapTo(card, signIn->rect().center()).x(), centre, 2) << "the sign-in stands off the card's centre";
  EXPECT_GE(signIn->mapTo(card, QPoint(0, 0)).y(), text->mapTo(card, QPoint(0, text->height())).y()) << "the sign-in is not under the text";
}

// A user the services know by no e-mail address is named as signed in, never by an empty name:
// the sidebar's account row reads "Signed in" and its icon's tip "Signed in as user"; a phone's
// profile sheet names an "Unknown user".
TEST_P(SettingsAccountCardJourney, SignedInWithoutAnEmailTheAccountAreasStillNameTheUser) {
  JourneyDriver app(GetParam());
  app.backend().addAccount("runner@example.com", "secret-1").withoutEmail = true;
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.signIn("runner@example.com", "secret-1"));
  app.settle();
  if (app.isPhone()) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("phoneSignInButton")); },
                              [&](QWidget* sheet) {
                                auto* email = qobject_cast<QLabel*>(app.waitForWidget("profileSheetEmail", sheet));
                                EXPECT_TRUE(email && email->text() == "Unknown user")
                                    << (email ? email->text().toStdString() : "no name shown");
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }));
    return;
  }
  auto* text = qobject_cast<QLabel*>(app.waitForWidget("sidebarAccountText"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text().toStdString(), "Signed in");
  // The collapsed sidebar's icon, hidden while the sidebar is open.
  auto* icon = app.window()->findChild<QWidget*>("sidebarCompactAccount");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->accessibleName().toStdString(), "Signed in as user") << "its tip";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SettingsAccountCardJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace settings_account_card_journey
}  // namespace vadavuv::test
