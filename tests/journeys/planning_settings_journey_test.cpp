// Planning › Settings: on the desktop a dialog with the FIT export, Apple Watch and Intervals.icu
// switches, on a phone a sheet without the FIT switch. A switch shows its details at once; Cancel
// writes nothing; Save writes the switches to the settings file and keeps the one no screen
// offers (the Garmin API export); the sidebar then shows the FIT folder, whose card copies its
// path from its menu and opens the folder, made first, with a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>

#include <memory>
#include <tuple>

#include "features/planning/model/planning_settings.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/state/planning_state.h"
#include "journeys/planning_steps.h"
#include "platform/process_runner.h"
#include "features/planning/screens/planning_settings_dialog.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

namespace vadavuv::test {
namespace {

class PlanningSettingsJourney : public ::testing::TestWithParam<QSize> {};

// Records what the file manager was asked to open, as the desktop's opener would be asked.
class RecordingRunner : public platform::ProcessRunner {
 public:
  platform::ProcessResult run(const QString&, const QStringList&, const QByteArray&, int) override { return {}; }
  bool startDetached(const QString&, const QStringList& arguments) override {
    opened << arguments;
    return true;
  }
  bool isAvailable(const QString&) const override { return true; }
  QList<QStringList> opened;
};

// The desktop sidebar's FIT folder card: its menu copies the path, a click makes the folder and
// opens it.
void useFitFolderCard(JourneyDriver& app, QWidget* sidebar, const QString& folder) {
  QWidget* card = app.find("fitExportPath", sidebar);
  ASSERT_TRUE(card) << "the sidebar shows no FIT folder card";
  QApplication::clipboard()->clear();
  ASSERT_TRUE(app.withModal([&] { QTest::mouseClick(card, Qt::RightButton, {}, card->rect().center()); },
                            [&](QWidget*) { EXPECT_TRUE(app.click("Copy to clipboard")); }))
      << "the card has no menu";
  EXPECT_EQ(QApplication::clipboard()->text(), folder);
  auto runner = std::make_shared<RecordingRunner>();
  platform::setProcessRunner(runner);
  ASSERT_FALSE(QDir(folder).exists()) << "the folder is there before the first click";
  const auto clicked = app.click(card);
  platform::setProcessRunner(std::make_shared<platform::QtProcessRunner>());
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(QDir(folder).exists()) << "the click did not make the folder";
  ASSERT_EQ(runner->opened.size(), 1);
  EXPECT_EQ(runner->opened.front().last(), folder);
}

TEST_P(PlanningSettingsJourney, SwitchesShowTheirDetailsCancelKeepsTheFileAndSaveWritesIt) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto repository = app.objects().planningSettingsRepository();
  ASSERT_TRUE(repository);
  planning::PlanningSettings stored;
  stored.garminApiExportEnabled = true;
  // The phone sheet only informs about the FIT export: it is on there, to be shown.
  stored.garminExportEnabled = app.isPhone();
  repository->savePlanningSettings(stored);
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  const QString folder = planning::PlanningSettings::getGarminExportPath(page->findChild<planning::PlanningState*>()->services().appDirectory());
  const auto file = [&] { return repository->loadPlanningSettings(); };
  // The four switches of a record (its time stamps aside).
  const auto switches = [](const planning::PlanningSettings& s) {
    return std::tuple(s.garminExportEnabled, s.garminApiExportEnabled, s.intervalsPlannedSessionSyncEnabled,
                      s.appleWatchAutoExportEnabled);
  };
  // The named box shown, or not, in the dialog.
  const auto boxShown = [&](QWidget* dialog, const QString& heading) { return app.find(heading, dialog) != nullptr; };

  if (app.isPhone()) {
    // The sheet stands inside the window: no loop of its own.
    ASSERT_TRUE(app.click("Settings", page));
    QWidget* sheet = app.first<planning::PlanningSettingsSheet>();
    ASSERT_TRUE(sheet) << "Settings opened no settings sheet";
    EXPECT_FALSE(app.find<ui::IosSwitch>("Export FIT files for manual upload", sheet)) << "the sheet offers the FIT switch";
    EXPECT_TRUE(boxShown(sheet, "FIT files will be saved to:"));
    EXPECT_TRUE(app.find(folder, sheet)) << "the sheet does not show " << folder.toStdString();
    EXPECT_FALSE(boxShown(sheet, "Sync Details"));
    EXPECT_TRUE(app.click(app.find<ui::IosSwitch>("Auto-export to Apple Watch", sheet)));
    EXPECT_TRUE(boxShown(sheet, "Sync Details")) << "the switch shows no details";
    EXPECT_EQ(switches(file()), switches(stored)) << "the switch wrote before Save";
    EXPECT_TRUE(app.click("planningSettingsSave", sheet));
    planning::PlanningSettings expected = stored;
    expected.appleWatchAutoExportEnabled = true;
    ASSERT_TRUE(app.waitFor([&] { return file().appleWatchAutoExportEnabled; }));
    EXPECT_EQ(file().garminExportEnabled, expected.garminExportEnabled);
    EXPECT_EQ(file().garminApiExportEnabled, expected.garminApiExportEnabled);
    EXPECT_EQ(file().intervalsPlannedSessionSyncEnabled, expected.intervalsPlannedSessionSyncEnabled);
    return;
  }

  // Desktop: the two switches show their boxes; Cancel leaves the file as it was.
  const auto switchOn = [&](QWidget* dialog) {
    EXPECT_FALSE(boxShown(dialog, "FIT files will be saved to:"));
    EXPECT_FALSE(boxShown(dialog, "Sync Details"));
    EXPECT_TRUE(app.click(app.find<ui::IosSwitch>("Export FIT files for manual upload", dialog)));
    EXPECT_TRUE(boxShown(dialog, "FIT files will be saved to:")) << "the FIT switch shows no folder";
    EXPECT_TRUE(app.find(folder, dialog)) << "the dialog does not show " << folder.toStdString();
    EXPECT_TRUE(boxShown(dialog, "Using FIT files with Garmin watches"));
    EXPECT_TRUE(app.click(app.find<ui::IosSwitch>("Auto-export to Apple Watch", dialog)));
    EXPECT_TRUE(boxShown(dialog, "Sync Details")) << "the Apple Watch switch shows no details";
  };
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Settings", page->sidebar())); },
                            [&](QWidget* dialog) {
                              switchOn(dialog);
                              EXPECT_TRUE(app.click("Cancel", dialog));
                            }));
  app.settle();
  EXPECT_EQ(switches(file()), switches(stored)) << "Cancel wrote the settings";
  EXPECT_FALSE(app.find("FIT Export Path", page->sidebar()));

  // Opened again it starts from the file; Save writes both switches and keeps the API export.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Settings", page->sidebar())); },
                            [&](QWidget* dialog) {
                              switchOn(dialog);
                              EXPECT_TRUE(app.click("planningSettingsSave", dialog));
                            }));
  ASSERT_TRUE(app.waitFor([&] { return file().garminExportEnabled && file().appleWatchAutoExportEnabled; }));
  EXPECT_TRUE(file().garminApiExportEnabled) << "Save lost the Garmin API export";
  EXPECT_FALSE(file().intervalsPlannedSessionSyncEnabled);
  EXPECT_TRUE(app.waitFor([&] { return app.find("FIT Export Path", page->sidebar()) != nullptr; }))
      << "the sidebar does not show the FIT folder after Save";
  useFitFolderCard(app, page->sidebar(), folder);
}

INSTANTIATE_TEST_SUITE_P(Forms, PlanningSettingsJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
