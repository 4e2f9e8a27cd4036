// The onboarding's sign-in step: sent with its fields empty it says so under the form at 12 px
// (not 12 points, which draw 16 px), and a key typed into a field clears the message.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>

#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace onboarding_sign_in_error_journey {

class OnboardingSignInErrorJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(OnboardingSignInErrorJourney, AnEmptyFormSaysSoAtTwelvePixelsUntilAFieldChanges) {
  JourneyDriver app(GetParam());
  app.setNewUser(true);
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.click(app.waitForWidget("Get Started")));
  ASSERT_TRUE(app.click(app.waitForWidget("Continue")));
  ASSERT_TRUE(app.waitForWidget("Create your account"));
  ASSERT_TRUE(app.click("Already have an account? Sign in"));
  ASSERT_TRUE(app.click("Sign In"));
  app.settle();
  auto* error = qobject_cast<QLabel*>(app.waitForWidget("signInError"));
  ASSERT_TRUE(error && JourneyDriver::isShown(error)) << "no error under the form";
  EXPECT_EQ(error->text(), "Please enter both email and password");
  EXPECT_EQ(QFontInfo(error->font()).pixelSize(), 12) << "drawn at " << QFontInfo(error->font()).pixelSize() << " px";
  // Under the fields, not over them.
  QWidget* password = app.find("Password");
  ASSERT_TRUE(password);
  EXPECT_GE(error->mapTo(app.window(), QPoint(0, 0)).y(), password->mapTo(app.window(), QPoint(0, password->height())).y());

  ASSERT_TRUE(app.type("Email", "a"));
  app.settle();
  EXPECT_FALSE(JourneyDriver::isShown(error)) << "a change in a field left the message";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, OnboardingSignInErrorJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace onboarding_sign_in_error_journey
}  // namespace vadavuv::test
