// The sessions explorer's time range: a run older than the first range is not in the table, the
// page says older sessions exist and "Show All Time" brings it in; the range chosen stays chosen
// across a restart.
#include <gtest/gtest.h>

#include <QDateTime>

#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_explorer_page.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

class SessionExplorerJourney : public ::testing::TestWithParam<QSize> {
 protected:
  static ::testing::AssertionResult openExplorer(JourneyDriver& app) {
    return app.isPhone() ? app.goByPagesSheet("Sessions") : app.goBySidebar({"Explore", "Sessions"});
  }
};

TEST_P(SessionExplorerJourney, OlderSessionsAreOfferedAndTheChosenRangeOutlivesARestart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const std::int64_t longAgo = QDateTime(QDate::currentDate().addDays(-100), QTime(7, 0)).toMSecsSinceEpoch();
  const QString path = writeRunFit(app.home(), longAgo, QStringLiteral("old_run.fit"));
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));

  ASSERT_TRUE(openExplorer(app));
  auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(page);
  auto* state = page->state();
  ASSERT_TRUE(app.waitFor([&] { return !state->isLoading() && state->hasOlderSessions(); }))
      << "the explorer does not know of the older run";
  app.settle();
  EXPECT_TRUE(state->sessionRows().empty()) << "the run is outside the first 28 days";
  QWidget* hint = app.find("explorerOlderSessions", page);
  ASSERT_TRUE(hint && JourneyDriver::isShown(hint)) << "nothing says that older sessions exist";

  ASSERT_TRUE(app.click("Show All Time", hint));
  ASSERT_TRUE(app.waitFor([&] { return !state->isLoading() && state->sessionRows().size() == 1; }))
      << "all time does not show the run";
  app.settle();
  EXPECT_FALSE(JourneyDriver::isShown(app.find("explorerOlderSessions", page)));

  ASSERT_TRUE(app.restart());
  ASSERT_TRUE(openExplorer(app));
  page = app.first<explorer::SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(page);
  state = page->state();
  EXPECT_EQ(state->timeRange().type, ui::VadavuvTimeRangeQuickSelection::allTime);
  ASSERT_TRUE(app.waitFor([&] { return !state->isLoading() && state->sessionRows().size() == 1; }))
      << "after a restart the explorer forgot its range";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SessionExplorerJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
