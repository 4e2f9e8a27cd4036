// The lasting notice shown while the maker's backend does not answer: worded for whether anyone
// is signed in (nobody signed out has a session to keep), one at a time, gone with an answer.
#include <gtest/gtest.h>

#include "authentication/sign_in_test_support.h"
#include "common_components/notifications/notification_controller.h"
#include "http/backend_reachability.h"
#include "l10n/app_localizations.h"
#include "support/event_driving.h"
#include "vadavuv_app/backend_services.h"

namespace vadavuv::app {
namespace {

// Drives one notification controller through outages reported directly on the backend's
// reachability object: signed out, then signed in, then in Finnish. The fake backend keeps running
// throughout, so signing in still works while the outage is merely reported. The notice is wired
// up once, so each round builds on what the one before left behind: no notice showing and, from
// the second case on, a signed-in user. Events are processed after every report before the notices
// are read.
TEST(ReachabilityNotice, SaysWhatStaysTrueForWhoeverIsSignedInAndGoesWithAnAnswer) {
  test::FakeVadavuvBackend fake;
  ASSERT_TRUE(fake.start());
  fake.addAccount("maija@example.com", "secret-1", "maija");
  authentication::testing::SignInStack stack(fake);
  auto notices = std::make_shared<ui::components::NotificationController>();
  wireReachabilityNotice(stack.backend, stack.notifier, notices);
  auto& reachability = *stack.backend->reachability();
  bool initialized = false;
  stack.notifier->initialize([&] { initialized = true; });
  ASSERT_TRUE(test::pumpUntil([&] { return initialized; }));

  struct Case {
    bool signIn;
    const char* message;
  };
  // The order counts: the loop signs in but never out, so the signed-out case has to come first.
  const Case cases[] = {
      {false, "The Vadavuv service does not answer. You can sign in once it answers."},
      {true, "The Vadavuv service does not answer. You stay signed in; syncing starts again once it answers."},
  };
  for (const Case& c : cases) {
    if (c.signIn) {
      std::optional<Result<authentication::AuthResponse, QString>> result;
      stack.notifier->signInWithEmailAndPassword("maija@example.com", "secret-1",
                                                 [&](Result<authentication::AuthResponse, QString> r) { result = r; });
      // A failed sign-in fills the result as well, so the wait also asks for the user, which shows
      // that it succeeded.
      ASSERT_TRUE(test::pumpUntil([&] { return result.has_value() && stack.notifier->user().has_value(); }));
    }
    ASSERT_EQ(stack.notifier->user().has_value(), c.signIn);
    reachability.reportUnreachable(QStringLiteral("connection refused"));
    test::processPendingEvents();
    ASSERT_EQ(notices->notifications().size(), 1u) << c.message;
    EXPECT_EQ(notices->notifications()[0].title, QStringLiteral("Cannot reach the service"));
    EXPECT_EQ(notices->notifications()[0].message, QString::fromLatin1(c.message));
    // Empties the list again, so that the size of one checked in the next round counts that
    // round's notice alone.
    reachability.reportReachable();
    test::processPendingEvents();
    EXPECT_TRUE(notices->notifications().empty()) << c.message;
  }
  // With Finnish chosen the notice and its action read Finnish.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  // The user of the second case is still signed in, hence the signed-in wording below.
  reachability.reportUnreachable(QStringLiteral("connection refused"));
  test::processPendingEvents();
  ASSERT_EQ(notices->notifications().size(), 1u);
  EXPECT_EQ(notices->notifications()[0].title, QStringLiteral("Palveluun ei saada yhteyttä"));
  EXPECT_EQ(notices->notifications()[0].message,
            QStringLiteral("Vadavuv-palvelu ei vastaa. Pysyt kirjautuneena; synkronointi jatkuu, kun palvelu vastaa."));
  ASSERT_EQ(notices->notifications()[0].actions.size(), 1u);
  EXPECT_EQ(notices->notifications()[0].actions[0].label, QStringLiteral("Yritä uudelleen"));
  // The locale is set through a static call and would otherwise stay Finnish after this test.
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::app
