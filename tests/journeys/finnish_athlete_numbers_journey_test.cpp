// With Finnish chosen, the athlete types a decimal figure into the athlete settings: a space
// typed where the comma goes ("72 5") is refused and nothing is written, the decimal comma
// ("72,5") is saved, and the settings file holds the number with its point.
#include <gtest/gtest.h>

#include <QFile>

#include "journeys/language_steps.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using l10n::CommonText;
using l10n::ShellText;
using l10n::SettingsText;
using l10n::uiText;

// The parameter is the size the driver starts with; the single test body asks isPhone() which form
// it got.
class FinnishAthleteNumbersJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(FinnishAthleteNumbersJourney, ASpaceForTheCommaIsRefusedAndTheCommaIsSavedWithThePoint) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(notifier);
  // Only the file repository can tell its settings directory, so any other implementation stops
  // the test here.
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  // A second repository over the same directory: the checks below compare what this one loads, not
  // what the notifier holds in memory.
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());

  // Desktop: the weight field of the form and its Save button. Phone: the VO2 Max row's entry.
  std::function<void(const QString&)> enter;
  // Optional because the VO2 Max may be unset; the weight is wrapped to fit, so the checks after
  // the branch serve both forms.
  std::function<std::optional<double>(const athlete::AthleteSettings&)> figure;
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar(uiText(ShellText::navSettings)));
    ASSERT_TRUE(app.click(uiText(SettingsText::settingsAthlete)));
    ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
    // An ASSERT in here leaves only the lambda: the failure is recorded, but the test body goes on
    // after enter() returns.
    enter = [&](const QString& text) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("VO2 Max")); },
                                [&](QWidget* dialog) {
                                  ASSERT_TRUE(app.type(app.find("textEntryField", dialog), text));
                                  ASSERT_TRUE(app.click(uiText(SettingsText::athleteMobileSave), dialog));
                                }));
    };
    figure = [](const athlete::AthleteSettings& s) { return s.vo2max; };
  } else {
    ASSERT_TRUE(app.goBySidebar({uiText(ShellText::navSettings), uiText(SettingsText::settingsGeneral)}));
    auto* form = app.first<athlete::AthleteSettingsView>();
    ASSERT_TRUE(form) << "Asetukset shows no athlete form";
    // The form pointer is captured by value, since the variable ends with this block while enter
    // is called after it.
    enter = [&app, form](const QString& text) {
      ASSERT_TRUE(app.type(app.find(uiText(SettingsText::athleteWeightKg), form), text));
      ASSERT_TRUE(app.click(uiText(CommonText::saveLabel), form));
    };
    figure = [](const athlete::AthleteSettings& s) { return std::optional<double>(s.weightKg); };
  }
  // Has to be read ahead of the first entry, as the refused text is judged by this figure staying
  // the same.
  const std::optional<double> before = figure(notifier->settings());

  enter(QStringLiteral("72 5"));
  // The checks that nothing changed can pass too early, so timers are fired between two settles to
  // let a delayed save come through first.
  app.settle();
  app.fireTimers();
  app.settle();
  EXPECT_EQ(figure(notifier->settings()), before);
  // With nothing stored there is no figure to compare, and the check is passed over.
  if (const auto stored = onDisk.loadStoredAthleteSettings()) {
    EXPECT_EQ(figure(*stored), before) << "\"72 5\" was written to " << onDisk.filePath().toStdString();
  }

  enter(QStringLiteral("72,5"));
  // The file is loaded afresh on each try, so a save that lands a little later still counts. 72.5
  // has an exact binary form, which makes the plain == on doubles reliable.
  ASSERT_TRUE(app.waitFor([&] {
    const auto stored = onDisk.loadStoredAthleteSettings();
    return stored && figure(*stored) == 72.5;
  })) << "no 72.5 in " << onDisk.filePath().toStdString();
  // A loaded 72.5 does not tell how the number was written, so the raw bytes are searched for the
  // point and for the comma.
  QFile file(onDisk.filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("72.5")) << text.toStdString();
  EXPECT_FALSE(text.contains("72,5")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, FinnishAthleteNumbersJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
