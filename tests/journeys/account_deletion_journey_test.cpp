// Settings › General while signed in: the account deletion block asks first; "Cancel" keeps the
// account, "Delete Account" deletes it at the backend and signs out, and the block goes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "authentication/auth_notifier.h"
#include "authentication/auth_sign_in_state.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"

#include <QMainWindow>
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

constexpr auto kEmail = "aino@example.com";
constexpr auto kPassword = "secret-2";

::testing::AssertionResult signInFromTheSidebar(JourneyDriver& app) {
  ::testing::AssertionResult filled = ::testing::AssertionFailure() << "no sign-in dialog opened";
  ::testing::AssertionResult pressed = ::testing::AssertionSuccess();
  // The callbacks return nothing, so their outcomes leave through pressed and filled. filled
  // starts as a failure, which stands if the dialog callback never runs.
  if (auto ok = app.withModal([&] { pressed = app.click("desktop_nav_sign_in_button"); },
                              [&](QWidget* dialog) {
                                // Each step runs only if the one before succeeded, so filled keeps
                                // the first failure and its message.
                                filled = app.type("email_field", kEmail, dialog);
                                if (filled) filled = app.type("password_field", kPassword, dialog);
                                if (filled) filled = app.click("sign_in_submit_button", dialog);
                                // The dialog may be destroyed once the sign-in succeeds. QPointer
                                // then turns null, which ends the wait before find is called on
                                // it; a dialog that stays but drops its email field ends it too.
                                QPointer<QWidget> scope = dialog;
                                if (filled && !app.waitFor([&] { return !scope || !app.find("email_field", scope); }))
                                  filled = ::testing::AssertionFailure() << "the sign-in form stayed open";
                              });
      !ok)
    return ok;
  // A failed click on the sidebar button is reported ahead of filled, which would only tell that
  // no dialog opened.
  return pressed ? filled : pressed;
}

TEST(AccountDeletionJourney, TheBlockAsksThenDeletesTheAccountAndSignsOut) {
  JourneyDriver app(JourneyDriver::desktop());
  // The account has to exist at the backend before the sign-in below can succeed; the same email
  // later looks it up to see whether it is still there.
  app.backend().addAccount(kEmail, kPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  EXPECT_FALSE(app.find("deleteAccountButton")) << "nobody is signed in: no deletion block";
  ASSERT_TRUE(signInFromTheSidebar(app));
  auto auth = app.objects().authNotifier();
  // The form closing and the user info being set are waited for separately, as the first need not
  // mean the second.
  ASSERT_TRUE(app.waitFor([&] { return auth->userInfo().has_value(); }));
  ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  ASSERT_TRUE(app.waitForWidget("accountDeletionBlock"));

  // Opens the confirmation, checks its warning and presses the named button. An ASSERT inside a
  // lambda returns from that lambda only, so the test body goes on after a failure here.
  const auto answer = [&](const QString& button) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("deleteAccountButton")); },
                              [&](QWidget* dialog) {
                                bool warned = false;
                                // One label must carry the whole warning word for word; the
                                // dialog's other labels are ignored.
                                for (auto* label : dialog->findChildren<QLabel*>())
                                  warned = warned || label->text() ==
                                                         "Are you sure you want to delete your account? This action "
                                                         "cannot be undone.\n\nAll your data and settings will be "
                                                         "permanently removed.\n\nThis action is permanent and cannot "
                                                         "be reversed.";
                                EXPECT_TRUE(warned) << "the dialog does not say what deleting does";
                                auto* press = app.find<QAbstractButton>(button, dialog);
                                ASSERT_TRUE(press) << button.toStdString();
                                ASSERT_TRUE(app.click(press));
                              }));
  };
  // Cancel comes first because the account must survive it for the second answer to have something
  // to delete.
  answer("Cancel");
  // "Nothing happened" cannot be polled for, since it is true from the start. Pending work is let
  // finish first, so a wrongly sent deletion has the chance to show.
  app.settle();
  EXPECT_TRUE(app.backend().account(kEmail)) << "Cancel deleted the account";
  EXPECT_TRUE(auth->userInfo().has_value());

  answer("Delete Account");
  // Signing out is the signal waited for; the backend is then read once without waiting, so the
  // account must be gone by the time the user info is cleared.
  ASSERT_TRUE(app.waitFor([&] { return !auth->userInfo().has_value(); })) << app.log().join('\n').toStdString();
  EXPECT_FALSE(app.backend().account(kEmail)) << "the backend still holds the account";
  // The toast is read afresh at each poll, as there may be none yet or one with another title.
  ASSERT_TRUE(app.waitFor([&] {
    const auto toast = test::shownToast(app.window());
    return toast && toast->title == "Account deleted";
  }));
  EXPECT_TRUE(app.waitFor([&] { return app.find("deleteAccountButton") == nullptr; })) << "the block stays after the deletion";
}

}  // namespace
}  // namespace vadavuv::test
