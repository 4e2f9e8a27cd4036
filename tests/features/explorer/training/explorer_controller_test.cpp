/*
 * Drives SessionExplorerState with in-memory fakes for queries, workbench loads, tags and
 * deletion, and checks what it asks of them and what its table and workbench hold afterwards. The
 * fixture's callbacks read its flags and fakes at the time of each call, so a test can steer them
 * after the state is built. Loads answer through futures, so a test acts, runs the pending events
 * and only then reads the outcome. Tests that set hold act while a load is open and end it with
 * release(). Two tests build their own state, one to get hold of the store-change callback and one
 * to keep the load futures.
 */
#include "features/explorer/training/explorer_controller.h"

#include "explorer_fakes.h"
#include "support/event_driving.h"
#include "support/signal_count.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace vadavuv::explorer {
namespace {

using fakes::sessionRow;

class SessionExplorerStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionExplorerServices services;
    services.runQuery = queries.runner();
    services.loadWorkbench = workbench.loader();
    services.tags = tags;
    // The throw comes before the id is recorded, so deleted lists only the deletions that went
    // through.
    services.deleteSession = [this](const QString& id) {
      if (failDelete) throw std::runtime_error("disk full");
      deleted << id;
    };
    // A fixed noon keeps whatever the state derives from the clock the same on each run.
    services.now = [] { return QDateTime(QDate(2024, 5, 4), QTime(12, 0)); };
    state = std::make_unique<SessionExplorerState>(std::move(services));
  }
  // Rows must be put into queries before this call, as the fake copies them when it answers.
  void load() {
    state->loadTrainingSessions();
    test::processPendingEvents();
  }

  fakes::FakeQueries queries;
  fakes::FakeWorkbench workbench;
  std::shared_ptr<fakes::FakeTagStore> tags = std::make_shared<fakes::FakeTagStore>();
  QStringList deleted;
  bool failDelete = false;
  // Declared last and so destroyed first, while the fakes its callbacks point into still exist.
  std::unique_ptr<SessionExplorerState> state;
};

TEST_F(SessionExplorerStateTest, LoadShortensKeysAndSortsNewestFirst) {
  // The starts are 1 s and 9 s after the epoch and are handed over oldest first, so the order
  // checked below cannot come from the fake. Reading "id" from the row also shows that
  // "training.id" lost its prefix.
  Json older = {{"training.id", "a"}, {"garmin.training.start_time", core::dateTimeValue(DateTime::fromMicroseconds(1'000'000, false))}};
  Json newer = {{"training.id", "b"}, {"garmin.training.start_time", core::dateTimeValue(DateTime::fromMicroseconds(9'000'000, false))}};
  queries.rows = {older, newer};
  load();
  ASSERT_EQ(state->table().rows().size(), 2u);
  EXPECT_EQ(state->table().rows()[0]["id"], "b");
  ASSERT_EQ(queries.calls.size(), 1u);
  EXPECT_FALSE(queries.calls[0].options.performDateCombining);
  EXPECT_EQ(queries.calls[0].options.orderBy, QString("start_time"));
  EXPECT_FALSE(state->table().isLoading());
}

TEST_F(SessionExplorerStateTest, OnlyRealChangesReload) {
  load();
  ui::VadavuvFilter f;
  f.metric = "training.distance";
  f.comparison = ui::QueryableItemFilterComparison::moreThan;
  f.values = {Json(5000)};
  // A new condition is a real change and brings the second query, after the one from load().
  state->updateFilters({f});
  test::processPendingEvents();
  EXPECT_EQ(queries.calls.size(), 2u);
  EXPECT_EQ(queries.calls.back().options.filters.size(), 1u);

  // Only the id differs from the filter in effect, and the time range is set to its own value, so
  // the count has to stay at 2.
  auto sameText = f;
  sameText.id = "other";
  state->updateFilters({sameText});
  state->setTimeRange(state->timeRange());
  state->setShowTags(true);
  test::processPendingEvents();
  EXPECT_EQ(queries.calls.size(), 2u);

  // Id, start time and tags are asked for even with no column chosen, and they stay out of
  // selectedColumns().
  state->updateSelectedColumns({});
  test::processPendingEvents();
  EXPECT_EQ(queries.calls.back().metrics, (QStringList{"training.id", "training.start_time", "tags"}));
  EXPECT_TRUE(state->selectedColumns().isEmpty());
}

TEST_F(SessionExplorerStateTest, AChangeDuringALoadRunsOneMoreLoadAfterIt) {
  // The first load stays open, so both column changes fall inside it. They merge into one
  // follow-up query that carries the columns of the second change, not one query for each.
  queries.hold = true;
  state->loadTrainingSessions();
  state->updateSelectedColumns({"distance"});
  state->updateSelectedColumns({"distance", "calories"});
  EXPECT_EQ(queries.calls.size(), 1u);
  queries.release();
  test::processPendingEvents();
  ASSERT_EQ(queries.calls.size(), 2u);
  EXPECT_EQ(queries.calls[1].metrics,
            (QStringList{"training.id", "training.start_time", "training.distance", "training.calories", "tags"}));
  // hold is still set, so the follow-up load waits as well and needs its own release before the
  // table stops loading.
  queries.release();
  test::processPendingEvents();
  EXPECT_FALSE(state->table().isLoading());
}

// An import stores a session every few tens of milliseconds: the table loads once at the first
// change and then at most once a second, and a page out of sight loads only when shown again.
TEST(SessionExplorerStoreChanges, ABurstOfStoredSessionsLoadsTheTableOnceASecondAndAHiddenPageNotAtAll) {
  fakes::FakeQueries queries;
  std::function<void()> storeChanged;
  SessionExplorerServices services;
  services.runQuery = queries.runner();
  // Keeping the callback lets the test play the store and announce changes itself.
  services.watchSessions = [&](QObject*, std::function<void()> onChange) { storeChanged = std::move(onChange); };
  SessionExplorerState state(std::move(services));
  state.start();
  test::processPendingEvents();
  ASSERT_TRUE(storeChanged);
  ASSERT_EQ(queries.calls.size(), 1u);
  for (int saved = 0; saved < 50; ++saved) {
    storeChanged();
    test::processPendingEvents();
  }
  // The first change at once; the rest wait for the end of the second (only a stall of the
  // machine past a second could add one).
  EXPECT_GE(queries.calls.size(), 2u);
  EXPECT_LE(queries.calls.size(), 3u);
  // The gate's timer holds the rest of the burst.
  auto* gate = state.findChild<QTimer*>();
  ASSERT_TRUE(gate);
  EXPECT_TRUE(gate->isActive());
  // Firing the timer by hand ends the wait without a real second passing. No change has come in
  // since, so the gate is idle afterwards.
  test::fireTimers(&state);
  const std::size_t shownLoads = queries.calls.size();
  EXPECT_FALSE(gate->isActive());

  state.setShown(false);
  // The fifty changes made while hidden are remembered as one: showing the page again adds a
  // single query.
  for (int saved = 0; saved < 50; ++saved) {
    storeChanged();
    test::processPendingEvents();
    test::fireTimers(&state);
  }
  EXPECT_EQ(queries.calls.size(), shownLoads);
  state.setShown(true);
  test::processPendingEvents();
  EXPECT_EQ(queries.calls.size(), shownLoads + 1);
}

TEST_F(SessionExplorerStateTest, TagsChangeRowsInPlace) {
  queries.rows = {sessionRow("s", 100)};
  load();
  const Json tag = {{"id", "t1"}, {"customName", nullptr}, {"tagTypeCode", "race"}};
  // Both calls announce a change, yet the repeat adds no second tag object.
  testing::SignalCount changes(state.get(), &SessionExplorerState::changed);
  state->table().addTag("s", tag);
  state->table().addTag("s", tag);
  EXPECT_EQ(changes.count(), 2);
  // customName is null, so the name shown is the type code.
  EXPECT_EQ(state->table().rows()[0]["tags"], Json::array({"race"}));
  EXPECT_EQ(state->table().rows()[0]["_tagObjects"].size(), 1u);

  state->table().removeTag("s", "t1");
  EXPECT_EQ(tags->deleted, QStringList{"t1"});
  EXPECT_TRUE(state->table().rows()[0]["tags"].empty());
  // A session that is not in the table: the tag row still goes.
  state->table().removeTag("elsewhere", "t2");
  EXPECT_EQ(tags->deleted, (QStringList{"t1", "t2"}));

  // The store's exception passes through removeTag() and the row keeps its tag, so the table does
  // not show a removal that failed.
  tags->failDelete = true;
  state->table().addTag("s", tag);
  EXPECT_THROW(state->table().removeTag("s", "t1"), std::exception);
  EXPECT_EQ(state->table().rows()[0]["_tagObjects"].size(), 1u);
}

TEST_F(SessionExplorerStateTest, WorkbenchAddsOnceKeepsColoursAndDeleteTakesSessionsOff) {
  state->workbench().addMultiple({});
  EXPECT_TRUE(workbench.calls.empty());
  // The second "a" in the list and the later add("a") both meet a session already being loaded,
  // which leaves one call with two ids.
  state->workbench().addMultiple({"a", "b", "a"});
  state->workbench().add("a");  // loading already
  test::processPendingEvents();
  ASSERT_EQ(workbench.calls.size(), 1u);
  EXPECT_EQ(workbench.calls[0], (QStringList{"a", "b"}));
  ASSERT_EQ(state->workbench().sessions().size(), 2u);
  const QColor colour = state->workbench().colors().value("a");
  state->workbench().addMultiple({"a", "b"});
  EXPECT_EQ(workbench.calls.size(), 1u);

  // The colour leaves the map with the session, but the same one is given back when the session
  // returns.
  state->workbench().remove("a");
  EXPECT_FALSE(state->workbench().colors().contains("a"));
  state->workbench().add("a");
  test::processPendingEvents();
  EXPECT_EQ(state->workbench().colors().value("a"), colour);

  state->deleteSessionById("b");
  test::processPendingEvents();
  EXPECT_EQ(deleted, QStringList{"b"});
  EXPECT_FALSE(state->workbench().contains("b"));
  // load() is not called in this test, so the one query is the reload that the deletion brought.
  EXPECT_EQ(queries.calls.size(), 1u);

  // The deletion fails before the workbench is touched, so the session stays there.
  failDelete = true;
  EXPECT_THROW(state->deleteSessionById("a"), std::exception);
  EXPECT_TRUE(state->workbench().contains("a"));
}

// A load's future holds its sessions until something takes them out; the workbench takes them,
// so none stays held beside the workbench's own once the load is in.
TEST_F(SessionExplorerStateTest, WorkbenchTakesItsSessionsOutOfTheirLoads) {
  std::vector<QFuture<WorkbenchLoadResult>> loads;
  SessionExplorerServices services;
  services.runQuery = queries.runner();
  // Copies of a QFuture share one result store, so the copy kept here shows whether the workbench
  // took the results out.
  services.loadWorkbench = [&loads, load = workbench.loader()](const QStringList& ids) {
    loads.push_back(load(ids));
    return loads.back();
  };
  services.now = [] { return QDateTime(QDate(2024, 5, 4), QTime(12, 0)); };
  SessionExplorerState explorer(std::move(services));
  explorer.workbench().addMultiple({"a", "b"});
  explorer.workbench().add("c");
  test::processPendingEvents();
  ASSERT_EQ(explorer.workbench().sessions().size(), 3u);
  ASSERT_EQ(loads.size(), 2u);
  // A result that was read but not taken would still count as 1.
  for (const auto& f : loads) EXPECT_EQ(f.resultCount(), 0);
}

// A load still running when its session is taken off (deselected, cleared, deleted) brings
// nothing back; a session asked for again in the meantime comes in once.
TEST_F(SessionExplorerStateTest, LateWorkbenchLoadsOfSessionsTakenOffAreDropped) {
  workbench.hold = true;
  // "b" is part of the held first load and is asked for again after clear(), so this checks that
  // it comes in once while "a" and "c" stay off.
  state->workbench().addMultiple({"a", "b"});
  state->workbench().add("c");
  state->workbench().remove("a");
  state->workbench().clear();  // drops "b" and "c" as well
  state->workbench().add("b");
  state->deleteSessionById("d");
  workbench.release();
  test::processPendingEvents();
  ASSERT_EQ(state->workbench().sessions().size(), 1u);
  EXPECT_EQ(state->workbench().sessions()[0].id, "b");
  EXPECT_FALSE(state->workbench().isLoading());

  // Here the session's own load is open when it is deleted, unlike the earlier deletion of "d",
  // which had no load.
  state->workbench().add("d");
  state->deleteSessionById("d");
  workbench.release();
  test::processPendingEvents();
  EXPECT_FALSE(state->workbench().contains("d")) << "a deleted session came back on the workbench";
}

}  // namespace
}  // namespace vadavuv::explorer
