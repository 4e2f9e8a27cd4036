// Home's Recent Training card while sessions keep coming in (an account-export import saves one
// after the other): it reads the week off the UI thread, so a read held up behind the analytical
// store's queue does not hold the window, and the changes that come meanwhile are read once.
// Through the running app with a stored dashboard, desktop and phone widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChildEvent>
#include <QLabel>

#include <atomic>
#include <future>
#include <thread>

#include "vadavuv_app/app_services.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/components/training_session_card.h"
#include "vadavuv_app/training_wiring.h"
#include "app_settings/repository/storage_directories.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/vadavuv_app.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;
using training::TrainingCardWithFuture;

// Counts the contents the card puts up (each read's result is one).
class ShownContents : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType()) ++count;
    return false;
  }
};

training::TrainingSession rideOfYesterday() {
  training::TrainingSession s;
  const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
  s.id = QString::number(start.toMSecsSinceEpoch());
  s.type = QStringLiteral("cycling");
  s.integration = QStringLiteral("garmin");
  s.startTime = DateTime::fromQDateTime(start);
  s.endTime = DateTime::fromQDateTime(start.addSecs(3600));
  s.date = s.startTime;
  s.duration = seconds(3600);
  training::TrainingSubSession sub;
  sub.id = s.id + QStringLiteral("_0");
  training::Lap lap;
  lap.id = s.id + QStringLiteral("_lap");
  for (int i = 0; i < 60; ++i) lap.hrSamples.insert(DateTime::fromQDateTime(start.addSecs(i)), 120 + i % 20);
  sub.laps.push_back(std::move(lap));
  s.sessions.push_back(std::move(sub));
  return s;
}

class RecentTrainingCardImportTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dashboard::Dashboard board;
    board.name = QStringLiteral("default");
    board.id = QStringLiteral("3c9e1f20-7a4b-4d5e-9f60-112233445566");
    ui::VadavuvWidgetSpecV2 spec;
    spec.id = QStringLiteral("recent-training");
    spec.title = QStringLiteral("Recent Training");
    spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::recentTraining);
    spec.data = ui::EntitySelectionData{};
    spec.layout = {.x = 0, .y = 0, .width = 6, .height = 3};
    board.widgets.push_back(spec);
    dashboard::NativeDashboardRepository(settings::getVadavuvSettingsDirectory()).saveSingleDashboard(board);
    // A returning user: Home is on screen, not the onboarding wizard over it.
    athlete::AthleteSettings returning = athlete::AthleteSettings::defaultSettings();
    returning.onboardingCompleted = true;
    athlete::FileAthleteSettingsRepository(settings::getVadavuvSettingsDirectory()).saveAthleteSettings(returning);
    root = std::make_unique<VadavuvApp>();
    root->resize(GetParam(), 900);
    root->show();
    root->start();
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }, 20000));
    ASSERT_TRUE(waitUntil([&] {
      card = root->findChild<TrainingCardWithFuture*>();
      return card && card->state() != TrainingCardWithFuture::State::loading;
    }, 10000)) << "Home shows no Recent Training card";
    ASSERT_TRUE(card->isVisible()) << "Home is not on screen";
  }
  void TearDown() override {
    root.reset();
    QApplication::processEvents();
  }

  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
  TrainingCardWithFuture* card = nullptr;
};

TEST_P(RecentTrainingCardImportTest, AReadHeldBehindTheAnalyticalStoreLeavesTheWindowFreeAndABurstIsReadOnce) {
  AppServices& rootServices = appServices();
  auto database = rootServices.database;
  auto analytical = rootServices.analyticalStore;
  EXPECT_EQ(card->state(), TrainingCardWithFuture::State::empty);
  training::saveTrainingSession(*database, training::trainingServicesFrom(rootServices))(rideOfYesterday(), {});
  ASSERT_TRUE(waitUntil([&] { return card->state() == TrainingCardWithFuture::State::loaded; }));

  // The analytical store's worker busy with another job (an import's sample write): the card's
  // next read of the week's samples waits behind it.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> heldOn{false}, gaveUp{false};
  std::thread holder([&] {
    analytical->executeWithConnection([&](duck::DuckDBConnection&) {
      heldOn = true;
      // Let go on its own only if the test is stuck, so that a broken card fails rather than hangs.
      if (released.wait_for(std::chrono::seconds(10)) != std::future_status::ready) gaveUp = true;
    });
  });
  while (!heldOn) std::this_thread::yield();
  ShownContents shown;
  card->installEventFilter(&shown);
  database->notifyChanged(QStringLiteral("training_sessions"), db::ChangeKind::update);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_FALSE(gaveUp) << "the UI thread waited for the analytical store";
  EXPECT_EQ(card->state(), TrainingCardWithFuture::State::loaded) << "the last week stays shown meanwhile";
  // Twenty more saves' announcements while that read waits: one more read after it.
  for (int i = 0; i < 20; ++i) database->notifyChanged(QStringLiteral("training_sessions"), db::ChangeKind::insert);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(shown.count, 0);
  release.set_value();
  holder.join();
  EXPECT_TRUE(waitUntil([&] { return shown.count >= 2; }));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(shown.count, 2);
  card->removeEventFilter(&shown);
  EXPECT_EQ(card->state(), TrainingCardWithFuture::State::loaded);
  QStringList texts;
  for (auto* label : card->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Cycling"))) << texts.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, RecentTrainingCardImportTest, ::testing::Values(1600, 500));

}  // namespace
}  // namespace vadavuv::app
