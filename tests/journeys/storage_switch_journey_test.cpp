// Settings › storage: moving to iCloud Drive (a folder here) with this device's data, restarting
// on it with the configuration there, and moving back to local storage with nothing left behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "backup/icloud_backup_service.h"
#include "data/table/sqlite_connection.h"
#include "data/vadavuv_database.h"
#include "features/metrics/custom_metrics/custom_metric.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "platform/cloud_drive_locator.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_app/backup_wiring.h"

namespace vadavuv::test {
namespace {

// Runs the storage switch against a temporary directory installed as the cloud drive, so a test
// can check on disk what the app put there. A test starts the driver, goes to the storage
// settings, and hands pressStorage one function per dialog it expects, in the order they open. It
// then reads the settings through notifier and restarts the app to see what was really saved.
// Window size is the test parameter, and the phone form goes through an extra picker that the
// desktop form doesn't have.
class StorageSwitchJourney : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no journey starts without a
    // usable directory.
    ASSERT_TRUE(cloud_.isValid());
    platform::setCloudDriveLocator(std::make_shared<platform::FixedCloudDriveLocator>(cloud_.path()));
  }
  void TearDown() override {
    // The locator and the exit hook are set through free functions and would outlast the fixture.
    // The hook in the restore test also captures a local counter by reference, which is gone by
    // the time this runs.
    platform::setCloudDriveLocator(nullptr);
    app::setRestoreExitForTesting({});
  }

  // Looked up at each call, so no test keeps a notifier from before a restart.
  static std::shared_ptr<settings::SettingsNotifier> notifier(JourneyDriver& app) {
    return app.objects().settingsNotifier();
  }
  // The user's configuration: custom metrics, kept in the settings folder.
  static void addMetric(JourneyDriver& app, const QString& name) {
    metrics::CustomMetric m;
    // Saved without a prefix but listed with one: "before" comes back from metricNames as
    // "custom.before".
    m.name = name;
    m.expression = QStringLiteral("1");
    app.objects().customMetricRepository()->saveCustomMetric(m);
  }
  static QStringList metricNames(JourneyDriver& app) {
    QStringList names;
    for (const auto& m : app.objects().customMetricRepository()->getCustomMetrics()) {
      names << m.name;
    }
    // Makes the comparison independent of the order the repository returns; expected lists must
    // therefore be written in sorted order.
    names.sort();
    return names;
  }
  static void goToStorage(JourneyDriver& app) {
    if (app.isPhone()) {
      ASSERT_TRUE(app.goByTabBar("Settings"));
      ASSERT_TRUE(app.click(app.waitForWidget("General")));
      ASSERT_TRUE(app.waitForWidget("generalSettingsMobile"));
    } else {
      ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
      ASSERT_TRUE(app.waitForWidget("storageCard"));
    }
  }
  // Presses the storage entry; on a phone the row's picker first.
  std::vector<std::function<void(QWidget*)>> choose(JourneyDriver& app, const QString& entry) {
    if (!app.isPhone()) return {};
    // The entry is captured by value because the function runs after this call has returned; the
    // driver is held by reference and must outlive it.
    return {[&app, entry](QWidget* picker) { ASSERT_TRUE(app.click(entry, picker)); }};
  }
  ::testing::AssertionResult pressStorage(JourneyDriver& app, const QString& entry,
                                          std::vector<std::function<void(QWidget*)>> then) {
    // The picker has to come before the caller's dialogs. With one dialog given, a phone has two
    // steps and a desktop one.
    auto steps = choose(app, entry);
    for (auto& s : then) steps.push_back(std::move(s));
    const auto open = [&] {
      if (app.isPhone()) ASSERT_TRUE(app.click("Data Storage"));
      else ASSERT_TRUE(app.click(entry));
    };
    // Reached on a desktop when no dialog is expected, as for "Local Storage". Success here means
    // only that no dialog step was due; a failed click is still recorded by the ASSERT inside
    // open.
    if (steps.empty()) {
      open();
      return ::testing::AssertionSuccess();
    }
    // A restore's progress alert closes by itself, maybe before it is seen: it is no step.
    return app.withModals(open, steps, {QStringLiteral("restoreProgressAlert")});
  }
  QString cloudSettings() const { return QDir(cloud_.path()).filePath("beta-vadavuv"); }

  QTemporaryDir cloud_;
};

TEST_P(StorageSwitchJourney, ToICloudDriveWithThisDevicesDataAndBack) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  addMetric(app, "before");
  goToStorage(app);

  // The transition dialog shows the comparison; the user keeps this device's data.
  ASSERT_TRUE(pressStorage(app, "iCloud Drive", {[&](QWidget* dialog) {
                             EXPECT_TRUE(app.find("Switch to iCloud Drive", dialog));
                             if (!app.isPhone()) {
                               EXPECT_TRUE(app.find("storageTransitionLocalCard", dialog));
                               // Either form of the backup side passes: the notice that there is
                               // none, or the card's text.
                               EXPECT_TRUE(app.find("No iCloud backup was found.", dialog) ||
                                           app.find("storageTransitionBackupCardText", dialog));
                             }
                             ASSERT_TRUE(app.click("Use This Device Data", dialog));
                           }}));
  // The switch goes on after the dialog is answered. The flag alone would not do, since it is also
  // down before the switch begins, so the new location is waited for too.
  ASSERT_TRUE(app.waitFor([&] {
    return !notifier(app)->isSwitchingStorage() &&
           notifier(app)->settings().storageLocation == settings::StorageLocation::iCloudDrive;
  })) << app.log().filter("torage").join("\n").toStdString();
  EXPECT_TRUE(app.waitForWidget("iCloud Drive Enabled"));
  if (app.isPhone()) {
    EXPECT_TRUE(app.waitForWidget("You changed the storage location. Please restart the app for changes to take effect."));
  } else {
    EXPECT_TRUE(app.waitForWidget("storageRestartNotice"));
  }
  // A missing Backups folder also gives an empty list, so this covers both the folder and a file
  // in it.
  EXPECT_FALSE(QDir(QDir(cloud_.path()).filePath("Backups")).entryList({"*.meta.json"}, QDir::Files).isEmpty())
      << "the database went to the drive first";
  EXPECT_TRUE(QFileInfo::exists(QDir(cloudSettings()).filePath("custom_metrics.json")));
  // Made before the restart, in the folder still in use.
  addMetric(app, "late");

  ASSERT_TRUE(app.restart());
  EXPECT_EQ(notifier(app)->settings().storageLocation, settings::StorageLocation::iCloudDrive);
  EXPECT_EQ(metricNames(app), (QStringList{"custom.before", "custom.late"}))
      << "the configuration on the drive has every change";

  // Back to local storage: what was made on the drive comes along.
  addMetric(app, "onTheDrive");
  goToStorage(app);
  ASSERT_TRUE(pressStorage(app, "Local Storage", {}));
  ASSERT_TRUE(app.waitFor(
      [&] { return notifier(app)->settings().storageLocation == settings::StorageLocation::defaultLocation; }));
  ASSERT_TRUE(app.restart());
  EXPECT_EQ(notifier(app)->settings().storageLocation, settings::StorageLocation::defaultLocation);
  EXPECT_EQ(notifier(app)->settings().backupLocation, settings::BackupLocation::none);
  EXPECT_EQ(metricNames(app), (QStringList{"custom.before", "custom.late", "custom.onTheDrive"}));
}

TEST_P(StorageSwitchJourney, DecidingLaterKeepsLocalStorage) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  goToStorage(app);
  ASSERT_TRUE(pressStorage(app, "iCloud Drive",
                           {[&](QWidget* dialog) { ASSERT_TRUE(app.click("Decide Later", dialog)); }}));
  // There is no change to wait for, so pending work is run first; a late switch would then show in
  // the checks below.
  app.settle();
  EXPECT_EQ(notifier(app)->settings().storageLocation, settings::StorageLocation::defaultLocation);
  EXPECT_FALSE(notifier(app)->storageLocationChanged());
  // The restart shows that no change of location was saved for the next start either.
  ASSERT_TRUE(app.restart());
  EXPECT_EQ(notifier(app)->settings().storageLocation, settings::StorageLocation::defaultLocation);
}

// In Finnish the comparison the switch shows reads Finnish, at both widths; deciding later keeps
// the local storage.
TEST_P(StorageSwitchJourney, InFinnishTheComparisonReadsFinnishAndDecidingLaterKeepsLocalStorage) {
  using l10n::SettingsText;
  using l10n::uiText;
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // From here the labels are Finnish, so the English ones in goToStorage and pressStorage can't be
  // used and the path is spelled out again.
  ASSERT_TRUE(restartInFinnish(app));
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar(uiText(l10n::ShellText::navSettings)));
    ASSERT_TRUE(app.click(app.waitForWidget(uiText(SettingsText::settingsGeneral))));
    ASSERT_TRUE(app.waitForWidget("generalSettingsMobile"));
  } else {
    ASSERT_TRUE(app.goBySidebar({uiText(l10n::ShellText::navSettings), uiText(SettingsText::settingsGeneral)}));
    ASSERT_TRUE(app.waitForWidget("storageCard"));
  }
  std::vector<std::function<void(QWidget*)>> steps;
  if (app.isPhone()) steps.push_back([&](QWidget* picker) { ASSERT_TRUE(app.click("iCloud Drive", picker)); });
  steps.push_back([&](QWidget* dialog) {
    app.settle();
    EXPECT_TRUE(app.find(QStringLiteral("Vaihda iCloud Driveen"), dialog));
    // The sizes read in megabytes, " MB", in both languages.
    test::expectNoEnglish(dialog, "the storage switch's comparison", {QStringLiteral("MB")});
    ASSERT_TRUE(app.click(QStringLiteral("Päätä myöhemmin"), dialog));
  });
  ASSERT_TRUE(app.withModals(
      [&] {
        if (app.isPhone()) ASSERT_TRUE(app.click(uiText(SettingsText::settingsDataStorage)));
        else ASSERT_TRUE(app.click("iCloud Drive"));
      },
      steps));
  app.settle();
  EXPECT_EQ(notifier(app)->settings().storageLocation, settings::StorageLocation::defaultLocation);
  EXPECT_FALSE(notifier(app)->storageLocationChanged());
}

// Needs setMarker to have run on this database, as the table is not checked for first.
QString marker(JourneyDriver& app) {
  auto rows = app.database()->select(QStringLiteral("SELECT v FROM journey_marker"));
  return rows.empty() ? QString() : db::sqlValueToString(rows.front().values().front());
}
void setMarker(JourneyDriver& app, const QString& value) {
  app.database()->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS journey_marker(v TEXT)"));
  // Leaves a single row, so marker reads the value written last.
  app.database()->execute(QStringLiteral("DELETE FROM journey_marker"));
  app.database()->execute(QStringLiteral("INSERT INTO journey_marker(v) VALUES (?)"), {value});
}

TEST_P(StorageSwitchJourney, ToICloudDriveRestoringTheNewestBackup) {
  JourneyDriver app(GetParam());
  int exits = 0;
  app::setRestoreExitForTesting([&] { ++exits; });
  ASSERT_TRUE(app.start());
  // A backup on the drive already (made here, standing for the other device's).
  setMarker(app, "from the backup");
  // The backup is taken between the two markers, so the copies differ: "from the backup" on the
  // drive, "this device" in the live database. That difference shows later which one is open.
  ASSERT_TRUE(app.objects().backupService()->backupDatabaseToICloud());
  setMarker(app, "this device");
  goToStorage(app);

  const auto useBackup = [&](QWidget* dialog) { ASSERT_TRUE(app.click("Use iCloud Backup", dialog)); };
  const auto confirmRestore = [&](QWidget* confirm) { ASSERT_TRUE(app.click("Restore", confirm)); };
  const auto closeApp = [&](QWidget* done) {
    EXPECT_TRUE(app.find("restoreCompleteText", done));
    // Fires the dialog's timers instead of waiting for them; this alone must ask for an exit,
    // before the button is pressed.
    app.fireTimers(done);
    EXPECT_GE(exits, 1);
    ASSERT_TRUE(app.click("Close App", done));
  };
  std::vector<std::function<void(QWidget*)>> steps{useBackup};
  if (app.isPhone()) {
    steps.push_back(confirmRestore);
  } else {
    // On a desktop the confirmation opens on top of this dialog, so it is answered in a nested
    // withModal. On a phone it is the next step in the sequence.
    steps.push_back([&](QWidget* dialog) {
      ASSERT_TRUE(app.find("restoreBackupCard", dialog));
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Restore", dialog)); }, confirmRestore));
      // The dialog must be gone before the next step, which expects the completion message.
      ASSERT_TRUE(app.waitFor([&] { return !dialog->isVisible(); }));
    });
  }
  steps.push_back(closeApp);
  ASSERT_TRUE(pressStorage(app, "iCloud Drive", steps));
  // One exit came from the timers and another from "Close App".
  EXPECT_GE(exits, 2);
  EXPECT_EQ(notifier(app)->settings().storageLocation, settings::StorageLocation::iCloudDrive);
  EXPECT_EQ(marker(app), "this device") << "nothing live is touched while the stores are open";

  // The restored data appears only after this restart; until then the live database still reads
  // "this device".
  ASSERT_TRUE(app.restart());
  EXPECT_EQ(marker(app), "from the backup");
  EXPECT_EQ(notifier(app)->settings().storageLocation, settings::StorageLocation::iCloudDrive);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, StorageSwitchJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
