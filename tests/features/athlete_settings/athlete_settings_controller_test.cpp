/*
 * Checks the form behind the athlete settings: the helpers that turn paces, thresholds and zones
 * into text and back, then the controller that holds the form's texts over a file repository.
 * loadSettings formats the stored numbers into texts, a test edits those texts, and saveSettings
 * parses them back, so the tests read the file again through the repository to see what was really
 * stored. setSpeedUnit is the exception to that order: it writes the new unit and the converted
 * stored zones at once, without the other unsaved edits. Outcomes are told through the snackbar
 * signal, which the fixture gathers as strings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/model/pace_zone_units.h"
#include "l10n/app_localizations.h"

namespace vadavuv::athlete {
namespace {

// Gives each test its own empty folder, so the first load finds no settings file and shows the
// defaults. SetUp loads nothing: a test calls onInit or loadSettings before it reads the form.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a folder or a controller.
    ASSERT_TRUE(dir.isValid());
    repo = std::make_shared<FileAthleteSettingsRepository>(dir.path());
    controller = std::make_unique<AthleteSettingsController>(repo);
    // The title and message are joined as "Error: Please enter a valid FTP", the form the tests
    // compare with; the flag is dropped. The connection has no receiver object, so it lasts as
    // long as the controller.
    QObject::connect(controller.get(), &AthleteSettingsController::snackbarRequested,
                     [this](const QString& title, const QString& message, bool) { toasts << title + ": " + message; });
  }
  // The signal handler appends to toasts, which is declared last and so destroyed first. Ending
  // the controller here closes the connection while the list still exists.
  void TearDown() override { controller.reset(); }

  // Declared first so that it is destroyed last: the folder is removed only after the repository
  // working in it is gone.
  QTemporaryDir dir;
  std::shared_ptr<FileAthleteSettingsRepository> repo;
  std::unique_ptr<AthleteSettingsController> controller;
  QStringList toasts;
};

TEST(AthleteFormTexts, PaceAndThresholdForms) {
  // 7.47 minutes is 448.2 seconds, rounded to 448, which is 7 minutes and 28 seconds.
  EXPECT_EQ(paceText(7.47), "7:28");
  EXPECT_EQ(paceText(5.5), "5:30");
  // Whole seconds before minutes: a bound just under a minute never reads ":60".
  for (const auto& [minutes, text] : std::vector<std::pair<double, QString>>{
           {299.7 / 60.0, "5:00"}, {839.6 / 60.0, "14:00"}, {4.995, "5:00"}, {305.4 / 60.0, "5:05"}})
    EXPECT_EQ(paceText(minutes), text) << minutes;
  EXPECT_EQ(*parsePaceText("5:30"), 5.5);
  // A pace needs exactly minutes and seconds round one colon: a point in its place or a third part
  // gives no value.
  EXPECT_FALSE(parsePaceText("5.30"));
  EXPECT_FALSE(parsePaceText("5:30:00"));
  EXPECT_EQ(thresholdPaceText(270), "4:30");
  EXPECT_EQ(parseFtpaText("4:30"), 270);
  // Seconds above 59 are carried, not refused: 4 * 60 + 75 = 315.
  EXPECT_EQ(parseFtpaText("4:75"), 315);
  EXPECT_FALSE(parseFtpaText("430"));
  EXPECT_EQ(decimalText(55), "55.0");
  EXPECT_EQ(decimalText(84.5), "84.5");
}

// A maximum heart rate and the inclusive lower and upper bound expected of each of its five zones.
struct HrCase {
  std::int64_t max;
  std::vector<std::pair<std::int64_t, std::int64_t>> bounds;
};

// The upper bounds are 60, 70, 80, 90 and 100 per cent of the maximum, and each later zone starts
// one beat above the one before. For 180 the first ends at 108 and the second runs from 109 to
// 126, so no whole beat falls between zones or into two.
TEST(AthleteFormTexts, HeartRateZonesFromMax) {
  for (const auto& c : {HrCase{180, {{0, 108}, {109, 126}, {127, 144}, {145, 162}, {163, 180}}},
                        HrCase{150, {{0, 90}, {91, 105}, {106, 120}, {121, 135}, {136, 150}}}}) {
    const auto zones = heartRateZonesFromMax(c.max);
    ASSERT_EQ(zones.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(zones[i].name, QStringLiteral("Zone %1").arg(i + 1));
      EXPECT_EQ(zones[i].lowerBound, c.bounds[i].first) << c.max << " zone " << i;
      EXPECT_EQ(zones[i].upperBound, c.bounds[i].second) << c.max << " zone " << i;
    }
  }
}

TEST_F(ControllerTest, LoadFillsTextsAndCalculateButtonsFollowInput) {
  controller->onInit();
  EXPECT_EQ(controller->maxHeartRateText, "180");
  EXPECT_EQ(controller->weightText, "70.0");
  ASSERT_EQ(controller->paceRows.size(), 5u);
  EXPECT_EQ(controller->paceRows[0].lower, "7:28");
  EXPECT_EQ(controller->powerRows[0].upper, "55.0");
  // The button needs a whole number above zero; not a number, empty, zero and negative are each
  // refused.
  for (const char* bad : {"abc", "", "0", "-5"}) {
    controller->setMaxHeartRateText(bad);
    EXPECT_FALSE(controller->canCalculateZones()) << bad;
  }
  controller->setMaxHeartRateText("150");
  ASSERT_TRUE(controller->canCalculateZones());
  controller->calculateAutomaticZones();
  EXPECT_EQ(controller->heartRateRows[1].lower, "91");
  EXPECT_EQ(controller->heartRateRows[4].upper, "150");

  controller->setFtpText("0");
  EXPECT_FALSE(controller->canCalculatePowerZones());
  // Calling the calculation past its disabled button must still answer with an error.
  controller->calculateAutomaticPowerZones();
  EXPECT_EQ(toasts.back(), "Error: Please enter a valid FTP");
  // Emptied so that the eight rows below can only come from the calculation, not from the earlier
  // load.
  controller->powerRows.clear();
  controller->setFtpText("320");
  controller->calculateAutomaticPowerZones();
  ASSERT_EQ(controller->powerRows.size(), 8u);
  EXPECT_EQ(controller->powerRows[1].lower, "56.0");  // per cent, FTP does not enter
}

TEST_F(ControllerTest, SaveParsesTextsAndKeepsFieldsTheFormDoesNotEdit) {
  AthleteSettings stored = AthleteSettings::defaultSettings();
  // The form has no text for these zones or for the onboarding flag, so a save that built its
  // settings from the texts alone would lose both.
  stored.sessionSpecificPowerZones = {{"cycling", {{"C1", 100, 200}}}};
  stored.onboardingCompleted = true;
  repo->saveAthleteSettings(stored);
  controller->loadSettings();

  controller->paceRows[0].lower = "5:30";
  controller->ftpaText = "4:30";
  controller->lthrText = " 165 ";
  // An optional value that can't be read is stored as absent and the save still succeeds, unlike a
  // bad weight or pace, which stops the whole save.
  controller->vo2maxText = "fast";
  controller->saveSettings();
  EXPECT_EQ(toasts.back(), "Success: Settings saved successfully");
  const AthleteSettings saved = repo->loadAthleteSettings();
  EXPECT_DOUBLE_EQ(saved.paceZones[0].lowerBound, 5.5);
  EXPECT_EQ(saved.ftpa, 270);
  EXPECT_EQ(saved.lthr, 165);
  EXPECT_FALSE(saved.vo2max.has_value());
  EXPECT_TRUE(saved.onboardingCompleted);
  EXPECT_EQ(saved.sessionSpecificPowerZones, stored.sessionSpecificPowerZones);
  EXPECT_EQ(saved.createdAt(), repo->loadAthleteSettings().createdAt());

  // Without a colon this is no pace, so the 270 stored above is cleared rather than kept.
  controller->ftpaText = "430";
  controller->saveSettings();
  EXPECT_FALSE(repo->loadAthleteSettings().ftpa.has_value());
}

// A change of unit shows each pace zone as the store then holds it: 5.02 min/km is 8.079 min/mi,
// 8:05 in the form as in every other view, not 8:04 from converting the rounded "5:01". A bound
// the user typed converts from what was typed.
TEST_F(ControllerTest, AUnitChangeShowsThePaceZonesAsStored) {
  AthleteSettings stored = AthleteSettings::defaultSettings();
  stored.paceZones = {{"Zone 1", 7.47, 6.07}, {"Zone 2", 6.08, 5.02}, {"Zone 3", 5.03, 4.17}};
  repo->saveAthleteSettings(stored);
  controller->loadSettings();
  ASSERT_EQ(controller->paceRows[1].upper, "5:01");
  // Typed but not saved. The stored 4.17 would show as 6:43 per mile, so the 6:26 expected below
  // proves that the typed text was converted.
  controller->paceRows[2].upper = "4:00";
  controller->setSpeedUnit(SpeedUnit::miles);
  const AthleteSettings now = repo->loadAthleteSettings();
  ASSERT_EQ(now.paceZones.size(), 3u);
  // The third row is left out: its upper bound was typed over, so it need not agree with the file.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(controller->paceRows[i].lower, paceText(now.paceZones[i].lowerBound)) << i;
    EXPECT_EQ(controller->paceRows[i].upper, paceText(now.paceZones[i].upperBound)) << i;
  }
  EXPECT_EQ(controller->paceRows[1].upper, "8:05");
  EXPECT_EQ(controller->paceRows[2].upper, "6:26");  // 4:00 /km as typed
}

// In miles the threshold pace is read and typed per mile, its label saying so, while the file
// keeps seconds per kilometre: 4:30 /km shows as 7:15 /mi, 8:00 /mi typed stores 298 s /km, and
// switching back shows /km again. A save that did not touch it keeps the stored value exactly.
TEST_F(ControllerTest, TheThresholdPaceFollowsTheSpeedUnit) {
  AthleteSettings stored = AthleteSettings::defaultSettings();
  stored.ftpa = 270;
  repo->saveAthleteSettings(stored);
  controller->loadSettings();
  EXPECT_EQ(controller->ftpaText, "4:30");
  EXPECT_EQ(ftpaFieldLabel(controller->selectedSpeedUnit()), "FTPa (mm:ss /km)");

  controller->setSpeedUnit(SpeedUnit::miles);
  EXPECT_EQ(controller->ftpaText, "7:15");
  EXPECT_EQ(ftpaFieldLabel(controller->selectedSpeedUnit()), "FTPa (mm:ss /mi)");
  // 270 s/km is 434.5 s per mile, shown as 435; read back, that is 270.3 and rounds to 270 again.
  controller->saveSettings();
  EXPECT_EQ(repo->loadAthleteSettings().ftpa, 270) << "an untouched pace changed on the way through miles";

  controller->loadSettings();
  EXPECT_EQ(controller->ftpaText, "7:15") << "a form opened in miles shows the pace per kilometre";
  controller->ftpaText = "8:00";
  controller->saveSettings();
  EXPECT_EQ(repo->loadAthleteSettings().ftpa, 298);

  controller->setSpeedUnit(SpeedUnit::meters);
  EXPECT_EQ(controller->ftpaText, "4:58");
  // Every whole pace per kilometre comes back unchanged from miles.
  for (std::int64_t perKm = 120; perKm <= 900; ++perKm)
    ASSERT_EQ(thresholdPacePerKm(thresholdPaceInUnit(perKm, SpeedUnit::miles), SpeedUnit::miles), perKm);
}

// In Finnish the form shows decimal commas and reads them (and points); the settings file keeps
// plain numbers. In English a comma stays no number.
TEST_F(ControllerTest, FinnishFormReadsDecimalCommasAndTheFileKeepsNumbers) {
  // The locale is set for the whole process, not for this controller, so the test has to clear it
  // at its end or later tests would read "70,0" where they expect "70.0".
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  controller->loadSettings();
  EXPECT_EQ(controller->weightText, "70,0");
  EXPECT_EQ(controller->powerRows[0].upper, "55,0");
  controller->setWeightText(QStringLiteral("72,5"));
  controller->vo2maxText = QStringLiteral(" 51,5 ");
  controller->powerRows[0].upper = QStringLiteral("60.5");
  controller->saveSettings();
  EXPECT_EQ(toasts.back(), "Onnistui: Asetukset tallennettiin");
  const AthleteSettings saved = repo->loadAthleteSettings();
  EXPECT_DOUBLE_EQ(saved.weightKg, 72.5);
  EXPECT_EQ(saved.vo2max, 51.5);
  EXPECT_DOUBLE_EQ(saved.powerZones[0].upperBound, 60.5);
  // Looks at every file in the folder, so a file left beside the settings without the weight in it
  // would fail too.
  for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("72,5") || text.contains("51,5")) << name.toStdString();
    EXPECT_TRUE(text.contains("72.5")) << name.toStdString();
  }

  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
  // Texts are formatted when loaded, so the form is loaded again to take up the new locale.
  controller->loadSettings();
  EXPECT_EQ(controller->weightText, "72.5");
  controller->setWeightText(QStringLiteral("74,5"));
  controller->saveSettings();
  EXPECT_TRUE(toasts.back().startsWith("Error: Failed to save settings: "));
  EXPECT_DOUBLE_EQ(repo->loadAthleteSettings().weightKg, 72.5);
  l10n::AppLocalizations::clearCurrent();
}

// A space typed for the comma ("72 5") is no thousands separator: the save is refused and the
// stored weight stays, rather than 725 kg being written.
TEST_F(ControllerTest, FinnishSpaceInPlaceOfTheCommaIsRefused) {
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  controller->loadSettings();
  const double before = repo->loadAthleteSettings().weightKg;
  controller->setWeightText(QStringLiteral("72 5"));
  controller->saveSettings();
  // Told in Finnish; the parser's own words stay as they came.
  EXPECT_TRUE(toasts.back().startsWith(QString::fromUtf8("Virhe: Asetusten tallennus epäonnistui: "))) << toasts.back().toStdString();
  // The message repeats the refused text, so the user can see which entry was meant.
  EXPECT_TRUE(toasts.back().contains(QStringLiteral("72 5"))) << toasts.back().toStdString();
  EXPECT_DOUBLE_EQ(repo->loadAthleteSettings().weightKg, before);
  l10n::AppLocalizations::clearCurrent();
}

TEST_F(ControllerTest, ParseErrorsWriteNothing) {
  controller->loadSettings();
  // Puts a file in place first, so that there is stored content to compare after the refused
  // saves.
  controller->saveSettings();
  const auto before = repo->loadAthleteSettings();
  controller->paceRows[0].upper = "5.30";
  controller->saveSettings();
  EXPECT_TRUE(toasts.back().startsWith("Error: Failed to save settings: "));
  EXPECT_TRUE(toasts.back().contains("Invalid pace format"));
  // Made valid again so that the next refusal can only come from the heart rate, whose bounds are
  // whole numbers.
  controller->paceRows[0].upper = "5:30";
  controller->heartRateRows[0].lower = "1.5";
  controller->saveSettings();
  EXPECT_TRUE(toasts.back().startsWith("Error: Failed to save settings: "));
  EXPECT_EQ(repo->loadAthleteSettings(), before);
  EXPECT_EQ(repo->loadAthleteSettings().updatedAt(), before.updatedAt());
}

// A zone keeps its paces in the other unit: 5:00 /km is 8:03 /mi, in the form and in the file.
TEST_F(ControllerTest, SpeedUnitSwitchConvertsThePaceZonesAndStoresNoOtherEdit) {
  AthleteSettings start = AthleteSettings::defaultSettings();
  start.paceZones = {{"Easy", 6.0, 5.0}};
  repo->saveAthleteSettings(start);
  controller->loadSettings();
  controller->paceRows.push_back({"Typed", "9:99", "4:30"});  // not a pace: kept as typed
  controller->ftpText = "999";  // an unsaved edit
  controller->setSpeedUnit(SpeedUnit::miles);
  // Works out the expected text apart from the controller, rounding to whole seconds before
  // splitting: 4.5 min/km is 434.5 s, so 435, which reads 7:15.
  const auto perMile = [](double minutesPerKm) {
    const double minutes = minutesPerKm * 1609.344 / 1000.0;
    const long long total = std::llround(minutes * 60.0);
    return QString::number(total / 60) + ':' + QString::number(total % 60).rightJustified(2, '0');
  };
  ASSERT_EQ(controller->paceRows.size(), 2u);
  EXPECT_EQ(controller->paceRows[0].lower, perMile(6.0));
  EXPECT_EQ(controller->paceRows[0].upper, perMile(5.0));
  EXPECT_EQ(controller->paceRows[0].upper, "8:03");
  EXPECT_EQ(controller->paceRows[1].lower, "9:99");
  EXPECT_EQ(controller->paceRows[1].upper, perMile(4.5));
  const AthleteSettings stored = repo->loadAthleteSettings();
  EXPECT_EQ(stored.speedUnit, SpeedUnit::miles);
  // The default FTP: the 999 in the form was not written along with the unit.
  EXPECT_EQ(stored.ftp, 250);
  // The row typed above was converted in the form only and is not in the file.
  ASSERT_EQ(stored.paceZones.size(), 1u);
  EXPECT_NEAR(stored.paceZones[0].lowerBound, 6.0 * 1.609344, 1e-9);
  EXPECT_NEAR(stored.paceZones[0].upperBound, 5.0 * 1.609344, 1e-9);
  // And back: the paces are those of the start.
  controller->setSpeedUnit(SpeedUnit::meters);
  EXPECT_EQ(controller->paceRows[0].upper, "5:00");
  EXPECT_NEAR(repo->loadAthleteSettings().paceZones[0].upperBound, 5.0, 1e-9);

  controller->paceRows.clear();
  controller->setSpeedUnit(SpeedUnit::meters);
  controller->paceRows.clear();
  controller->setSpeedUnit(SpeedUnit::miles);
  // With no rows in the form, the switch fills in five default zones. Those for miles are figures
  // of their own: the default 7:28 /km would convert to 12:01, not 11:15.
  ASSERT_EQ(controller->paceRows.size(), 5u);
  EXPECT_EQ(controller->paceRows[0].lower, "11:15");
}

TEST_F(ControllerTest, DamagedFileShowsErrorAndKeepsTexts) {
  repo->saveAthleteSettings(AthleteSettings::defaultSettings());
  controller->loadSettings();
  // Differs from the default 180, so a failed load that refilled the form would show.
  controller->maxHeartRateText = "171";
  QFile f(repo->filePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{broken");
  f.close();
  controller->loadSettings();
  EXPECT_TRUE(toasts.back().startsWith("Error: Error loading settings: "));
  EXPECT_EQ(controller->maxHeartRateText, "171");
  ASSERT_TRUE(controller->settings());
  // After the failed load there are still settings to work with. The defaults were also what the
  // file held before it was damaged.
  EXPECT_EQ(*controller->settings(), AthleteSettings::defaultSettings());
}

}  // namespace
}  // namespace vadavuv::athlete
