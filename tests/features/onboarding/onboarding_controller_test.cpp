/*
 * Checks the onboarding logic without showing a widget: the heart rate zone arithmetic, the
 * parsing of typed numbers, the wording of sign-in refusals, the storing of results and the
 * movement between steps. The first three are plain function calls compared with tables. The
 * completion tests run a controller over a notifier and a repository that writes to a temporary
 * folder, then read the settings back from the repository, so they judge what was stored.
 * Dashboards go to a list in the fixture instead.
 */
#include "features/onboarding/screens/onboarding_controller.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "features/dashboard/data/dashboard.h"
#include "features/onboarding/screens/steps/onboarding_steps.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/app_localizations.h"

namespace vadavuv::onboarding {
namespace {

TEST(OnboardingZones, ZonesFollowTheMaximumWithoutGaps) {
  struct Case {
    std::int64_t max;
    std::vector<std::pair<std::int64_t, std::int64_t>> zones;
  };
  // For 190 the first four upper bounds are 65, 75, 85 and 95 percent, halves rounded up: 123.5
  // gives 124, 142.5 gives 143, 161.5 gives 162 and 180.5 gives 181. For 1 all four round to 1, so
  // each later zone is one beat wide and the last ends at 5, above the maximum.
  const Case cases[] = {
      {180, {{0, 117}, {118, 135}, {136, 153}, {154, 171}, {172, 180}}},
      {190, {{0, 124}, {125, 143}, {144, 162}, {163, 181}, {182, 190}}},
      {1, {{0, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::int64_t, std::int64_t>> got;
    const auto zones = calculateHeartRateZones(c.max);
    for (const auto& z : zones) got.emplace_back(z.lowerBound, z.upperBound);
    EXPECT_EQ(got, c.zones) << c.max;
    EXPECT_EQ(zones.front().name, "Zone 1");
    EXPECT_EQ(zones.back().name, "Zone 5");
  }
}

TEST(OnboardingZones, OnlyWholeNumbersInRangeAreTaken) {
  // Both 1000 and 1001 are listed to pin the upper limit, and 0 to pin the lower. A leading space
  // or a fraction refuses the whole text; nothing is trimmed or cut down to 18.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"190", 190}, {" 190", std::nullopt}, {"abc", std::nullopt}, {"0", std::nullopt},
      {"1000", 1000}, {"1001", std::nullopt}, {"-5", std::nullopt}, {"", std::nullopt}, {"18.5", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(readPhysiologicalValue(QString::fromUtf8(text)), value) << text;
}

TEST(OnboardingSignIn, RefusalsMapToTheirMessages) {
  struct Case {
    const char* text;
    const char* english;
    const char* finnish;
  };
  // The third text fits two messages and must give the one about email or password, so that match
  // comes before the weak password. The first and third together show that the capital letter
  // makes no difference.
  const Case cases[] = {
      {"Invalid email or password given", "Invalid email or password", "Virheellinen sähköpostiosoite tai salasana"},
      {"EMAIL_NOT_CONFIRMED", "Please verify your email address first", "Vahvista ensin sähköpostiosoitteesi"},
      {"invalid email and weak_password", "Invalid email or password", "Virheellinen sähköpostiosoite tai salasana"},
      {"weak_password", "Password is too weak. Use at least 6 characters", "Salasana on liian heikko. Käytä vähintään 6 merkkiä"},
      {"email_already_in_use", "An account with this email already exists", "Tällä sähköpostiosoitteella on jo tili"},
      {"user_disabled", "This account has been disabled", "Tämä tili on poistettu käytöstä"},
      {"something else", "Authentication failed. Please try again.", "Tunnistautuminen epäonnistui. Yritä uudelleen."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SignInStep::mapErrorMessage(QString::fromUtf8(c.text)), QString::fromUtf8(c.english)) << c.text;
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
    EXPECT_EQ(SignInStep::mapErrorMessage(QString::fromUtf8(c.text)), QString::fromUtf8(c.finnish)) << c.text;
    // The locale is shared state, so it is cleared before the next case expects English. The
    // checks above are EXPECT, which lets a failing case still reach this line.
    l10n::AppLocalizations::clearCurrent();
  }
}

// The notifier over a real settings file in a temporary folder.
class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    repository_ = std::make_shared<athlete::FileAthleteSettingsRepository>(dir_.path());
    athlete::AthleteSettings custom = athlete::AthleteSettings::defaultSettings();
    // Zones for 200 differ from those for 190 used below (the first ends at 130, not 124), so kept
    // zones can be told from replaced ones.
    custom.heartRateZones = calculateHeartRateZones(200);
    repository_->saveAthleteSettings(custom);
    // Created only after the save, so that the notifier has the custom zones to load.
    notifier_ = athlete::AthleteSettingsNotifier::withDefaults(repository_);
    notifier_->initialize();
    ASSERT_TRUE(notifier_->isLoaded() || notifier_->isLoading());
  }
  OnboardingServices services() {
    OnboardingServices s;
    s.athleteSettings = notifier_;
    // Captures the fixture, which therefore has to outlive the controller. With saveError_ empty
    // the save reports no error.
    s.saveDashboard = [this](const dashboard::Dashboard& d) -> std::optional<QString> {
      saved_.push_back(d);
      return saveError_;
    };
    return s;
  }
  // Declared first and so destroyed last, after the members that work on files in this folder.
  QTemporaryDir dir_;
  std::shared_ptr<athlete::FileAthleteSettingsRepository> repository_;
  std::shared_ptr<athlete::AthleteSettingsNotifier> notifier_;
  std::vector<dashboard::Dashboard> saved_;
  std::optional<QString> saveError_;
};

TEST_F(Completion, ASkippedZonesStepKeepsTheStoredZones) {
  OnboardingController controller(services());
  // Neither takeZones nor a template choice comes before this, as when the user skips both.
  controller.completeOnboarding(nullptr);
  const auto stored = repository_->loadStoredAthleteSettings();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->onboardingCompleted);
  EXPECT_EQ(stored->heartRateZones, calculateHeartRateZones(200));
  EXPECT_TRUE(saved_.empty());
}

TEST_F(Completion, ContinuedZonesAndATemplateAreStored) {
  OnboardingController controller(services());
  controller.takeZones(190, 300, athlete::SpeedUnit::miles);
  controller.setSelectedDashboardTemplate(QStringLiteral("premade_cycling"));
  controller.completeOnboarding(nullptr);
  const auto stored = repository_->loadStoredAthleteSettings();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->maxHeartRate, 190);
  EXPECT_EQ(stored->ftp, 300);
  EXPECT_EQ(stored->speedUnit, athlete::SpeedUnit::miles);
  EXPECT_EQ(stored->heartRateZones, calculateHeartRateZones(190));
  EXPECT_EQ(stored->paceZones, athlete::AthleteSettings::getDefaultPaceZones(athlete::SpeedUnit::miles));
  // Has to stop the test on failure, since front() on an empty vector is undefined.
  ASSERT_EQ(saved_.size(), 1u);
  EXPECT_EQ(saved_.front().name, "Cycling Dashboard");
  EXPECT_FALSE(saved_.front().widgets.empty());
}

TEST(OnboardingSteps, NavigationStaysWithinTheSteps) {
  // Empty services are enough for moving between steps, and such a controller counts the user as
  // signed out.
  OnboardingController controller(OnboardingServices{});
  controller.previousStep();
  EXPECT_EQ(controller.currentStep(), 0);
  controller.goToStep();
  EXPECT_EQ(controller.currentStep(), OnboardingController::kSignInStep);
  controller.skipToEnd();
  // A further step from the end has to stay on the last one, as previousStep stays on 0 at the
  // start.
  controller.nextStep();
  EXPECT_EQ(controller.currentStep(), OnboardingController::kLastStep);
  EXPECT_EQ(controller.getIntegrationDisabledReason("polar"), QString("Sign in required to connect this integration"));
  EXPECT_FALSE(controller.getIntegrationDisabledReason("intervals").has_value());
  EXPECT_TRUE(controller.isIntegrationToggleEnabled("intervals"));
  EXPECT_FALSE(controller.isIntegrationToggleEnabled("garmin"));
}

}  // namespace
}  // namespace vadavuv::onboarding
