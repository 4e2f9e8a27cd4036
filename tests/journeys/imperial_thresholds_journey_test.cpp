// A user with a threshold pace of 4:30 /km switches to miles in Settings (the "/mi" segment on a
// desktop, Speed Unit › Miles on a phone): the threshold pace then reads per mile, 7:15 (270 s ×
// 1.609344), its field saying "/mi", and every pace zone of the form reads as the store now holds
// it (5.02 min/km is 8:05 /mi, not 8:04 from the rounded 5:01). The file keeps 270 s per km.
#include <gtest/gtest.h>

#include <QLabel>

#include <cmath>

#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "journeys/settings_general_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test::imperial_thresholds {
namespace {

class ImperialThresholdsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(ImperialThresholdsJourney, TheThresholdPaceAndThePaceZonesReadPerMileAsStored) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(notifier);
  athlete::AthleteSettings kept = notifier->settings();
  kept.ftpa = 270;
  notifier->updateSettings(kept);
  app.settle();

  ASSERT_TRUE(chooseSpeedUnit(app, true));
  ASSERT_TRUE(app.waitFor([&] { return notifier->settings().speedUnit == athlete::SpeedUnit::miles; }))
      << "the switch did not reach the athlete settings";
  app.settle();
  EXPECT_EQ(notifier->settings().ftpa, 270) << "the threshold pace is no longer kept per kilometre";
  const auto zones = notifier->settings().paceZones;
  ASSERT_FALSE(zones.empty());

  if (app.isPhone()) {
    EXPECT_TRUE(app.waitFor([&] { return app.find("7:15 /mi") != nullptr; })) << "the threshold pace does not read 7:15 /mi";
    EXPECT_FALSE(app.find("4:30 /km")) << "the threshold pace still reads per kilometre";
    return;
  }
  auto* form = app.first<athlete::AthleteSettingsView>();
  ASSERT_TRUE(form);
  auto* ftpa = app.find<ui::OutlinedTextFieldBase>("FTPa (mm:ss /mi)", form);
  ASSERT_TRUE(ftpa) << "the threshold pace's field does not say /mi";
  EXPECT_EQ(ftpa->text(), QStringLiteral("7:15"));
  EXPECT_FALSE(app.find("FTPa (mm:ss /km)", form)) << "a field still says /km";
  // Every bound as the store holds it, in the order the form lists them.
  QStringList shown;
  for (const auto* field : form->findChildren<ui::OutlinedTextFieldBase*>()) shown << field->text();
  for (const auto& zone : zones) {
    for (const double bound : {zone.lowerBound, zone.upperBound}) {
      const QString text = athlete::paceText(bound);
      EXPECT_TRUE(shown.contains(text)) << "the form shows no " << text.toStdString() << " (" << bound
                                        << " min/mi as stored): " << shown.join(" | ").toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ImperialThresholdsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test::imperial_thresholds
