/*
 * Drives a SyncLoadingController through starts, progress reports and finishes, and checks the
 * lists, texts and last sync times it gives back. Every test gets a new fixture with its own
 * in-memory store and a clock that moves only when the test sets it. The restart case builds a
 * second controller over the same store, and the last test goes through a SyncReporter from a
 * worker thread, where nothing shows until the event loop has run.
 */
#include "integrations/sync_loading_controller.h"

#include <gtest/gtest.h>

#include <thread>

#include "l10n/app_localizations.h"
#include "platform/settings_preferences_store.h"
#include "support/event_driving.h"
#include "support/signal_count.h"

namespace vadavuv::integrations {
namespace {

class SyncLoadingControllerTest : public ::testing::Test {
 protected:
  std::shared_ptr<platform::InMemoryPreferencesStore> prefs_ = std::make_shared<platform::InMemoryPreferencesStore>();
  QDateTime now_ = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
  // Must stay declared after prefs_ and now_, as members are initialised in that order. The lambda
  // reads now_ at each call, so assigning now_ moves the controller's clock.
  SyncLoadingController controller_{prefs_, [this] { return now_; }};
};

TEST_F(SyncLoadingControllerTest, SyncingListFollowsStartsAndFinishes) {
  controller_.startSync(PolarIntegration());
  controller_.startSync(OuraIntegration());
  // A second start of a running sync neither adds an entry nor moves it behind oura, and the
  // single finishSync below ends it: starts are not counted.
  controller_.startSync(PolarIntegration());
  EXPECT_EQ(controller_.syncingIntegrations(), (QStringList{"polar", "oura"}));
  EXPECT_EQ(controller_.statusText("polar"), "Starting sync...");
  controller_.finishSync(PolarIntegration());
  EXPECT_TRUE(controller_.isBusy());
  EXPECT_EQ(controller_.syncingIntegrations(), QStringList{"oura"});
  EXPECT_EQ(controller_.statusText("polar"), "");
  controller_.finishSync(OuraIntegration());
  EXPECT_FALSE(controller_.isBusy());
}

TEST_F(SyncLoadingControllerTest, ProgressKeepsOneEntryPerDomainInFirstReportedOrder) {
  controller_.updateSyncProgress("garmin", SyncDomain::sleep, 1);
  controller_.updateSyncProgress("garmin", SyncDomain::training, 0, 4);
  // Replaces the first sleep report in place: 1 without a total becomes 3/5, still at index 0
  // ahead of training.
  controller_.updateSyncProgress("garmin", SyncDomain::sleep, 3, 5, SyncDataTypeStatus::completed);
  // A sync that has started but reported no progress gets no entry, so the map below still holds
  // garmin alone.
  controller_.startSync(OuraIntegration());
  const auto all = controller_.getAllSyncProgress();
  ASSERT_EQ(all.size(), 1u);
  const auto& entries = all.at("garmin");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].getDisplayText(), "3/5 sleep records synced");
  EXPECT_EQ(entries[1].getDisplayText(), "Syncing training sessions (0/4)");
  EXPECT_EQ((SyncDataTypeProgress{SyncDomain::sleep, 0, std::nullopt, SyncDataTypeStatus::failed}).getDisplayText(),
            "sleep records sync failed");
  EXPECT_EQ((SyncDataTypeProgress{SyncDomain::stress, 0, std::nullopt, SyncDataTypeStatus::skipped}).getDisplayText(),
            "stress records skipped");
}

TEST_F(SyncLoadingControllerTest, OnlyASuccessfulRunBecomesTheLastSyncTimeAndSurvivesARestart) {
  l10n::AppLocalizations::setCurrentLocale("en");
  const auto& texts = *l10n::AppLocalizations::of();
  EXPECT_EQ(controller_.getLastSyncDisplayText(PolarIntegration(), texts), "Never synced");
  controller_.startSync(PolarIntegration());
  controller_.finishSync(PolarIntegration(), true);
  EXPECT_EQ(*controller_.getLastSyncTimestamp(PolarIntegration()), now_);
  EXPECT_EQ(*prefs_->getString(SyncLoadingController::lastSyncKey("polar")), now_.toString(Qt::ISODateWithMs));

  now_ = now_.addSecs(300);
  controller_.startSync(PolarIntegration());
  controller_.finishSync(PolarIntegration(), false);
  // The failed run at 12:05 leaves the time of the good one, 12:00.
  EXPECT_EQ(*controller_.getLastSyncTimestamp(PolarIntegration()), now_.addSecs(-300));
  now_ = now_.addSecs(120);
  // The text counts from the failed run, 12:07 - 12:05 = 2 minutes, not 7 from the last success.
  EXPECT_EQ(controller_.getLastSyncDisplayText(PolarIntegration(), texts), "Last sync failed 2 minutes ago");

  prefs_->setString(SyncLoadingController::lastSyncKey("oura"), "");
  prefs_->setString(SyncLoadingController::lastSyncKey("intervals"), now_.toString(Qt::ISODate));
  SyncLoadingController restarted(prefs_, [this] { return now_; });
  restarted.onInit();
  // 12:07 less 420 s is 12:00. The new controller shares only the store and the clock with the
  // first, so the time came through the store.
  EXPECT_EQ(*restarted.getLastSyncTimestamp(PolarIntegration()), now_.addSecs(-420));
  EXPECT_FALSE(restarted.getLastSyncTimestamp(OuraIntegration()));
  EXPECT_FALSE(restarted.getLastSyncTimestamp(IntervalsIntegration()));
  EXPECT_EQ(restarted.getLastSyncDisplayText(OuraIntegration(), texts), "Never synced");
}

TEST_F(SyncLoadingControllerTest, ReporterCallsFromAWorkerThreadArriveQueuedInOrder) {
  SyncReporter reporter(&controller_);
  std::thread worker([&reporter] {
    reporter.startSync(GarminIntegration());
    reporter.setSyncStatus("garmin", "Fetching file list...");
    reporter.updateSyncProgress("garmin", SyncDomain::training, 1, 2);
  });
  worker.join();
  // All three calls have returned by now, yet the controller is unchanged: they wait for this
  // thread's event loop.
  EXPECT_FALSE(controller_.isBusy());
  test::processPendingEvents();
  EXPECT_TRUE(controller_.isBusy());
  // startSync sets "Starting sync...", so the later text still standing shows the order was kept.
  EXPECT_EQ(controller_.statusText("garmin"), "Fetching file list...");
  EXPECT_EQ(controller_.getAllSyncProgress().at("garmin").front().count, 1);
}

}  // namespace
}  // namespace vadavuv::integrations
