// The sessions explorer's time range: a run older than the first range is not in the table, the
// page says older sessions exist and "Show All Time" brings it in; the range chosen stays chosen
// across a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDateTime>
#include <QScrollBar>
#include <QTableView>

#include "data/vadavuv_database.h"
#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/settings_general_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

namespace vadavuv::test {
namespace {

// Each test drives the whole app at one window size: it starts its own JourneyDriver, writes a run
// dated relative to today, imports it as a training file and opens the sessions explorer. Loading
// is asynchronous, so the tests poll the page state's table until it has finished and holds the
// expected rows, and only then read widgets or cells. What a step changes, be it the time range, a
// tag or the date format, is then read back from the explorer, in two of the tests also after a
// restart. The phone and the desktop sizes reach the same pages by different routes, which is why
// the steps branch on isPhone().
class SessionExplorerJourney : public ::testing::TestWithParam<QSize> {
 protected:
  static ::testing::AssertionResult openExplorer(JourneyDriver& app) {
    return app.isPhone() ? app.goByPagesSheet("Sessions") : app.goBySidebar({"Explore", "Sessions"});
  }
};

TEST_P(SessionExplorerJourney, OlderSessionsAreOfferedAndTheChosenRangeOutlivesARestart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Counted back from today, so the run stays well outside the 28-day range whenever the test is
  // run.
  const std::int64_t longAgo = QDateTime(QDate::currentDate().addDays(-100), QTime(7, 0)).toMSecsSinceEpoch();
  const QString path = writeRunFit(app.home(), longAgo, QStringLiteral("old_run.fit"));
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));

  ASSERT_TRUE(openExplorer(app));
  auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(page);
  auto* state = page->state();
  // An empty table proves nothing while it is still loading, so the wait needs both the end of
  // loading and the flag for older sessions before the rows are checked.
  ASSERT_TRUE(app.waitFor([&] { return !state->table().isLoading() && state->table().hasOlderSessions(); }))
      << "the explorer does not know of the older run";
  app.settle();
  EXPECT_TRUE(state->table().rows().empty()) << "the run is outside the first 28 days";
  QWidget* hint = app.find("explorerOlderSessions", page);
  ASSERT_TRUE(hint && JourneyDriver::isShown(hint)) << "nothing says that older sessions exist";

  ASSERT_TRUE(app.click("Show All Time", hint));
  ASSERT_TRUE(app.waitFor([&] { return !state->table().isLoading() && state->table().rows().size() == 1; }))
      << "all time does not show the run";
  app.settle();
  EXPECT_FALSE(JourneyDriver::isShown(app.find("explorerOlderSessions", page)));

  ASSERT_TRUE(app.restart());
  ASSERT_TRUE(openExplorer(app));
  // The page and its state are looked up anew, because the pointers taken before the restart
  // belong to the earlier run of the app.
  page = app.first<explorer::SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(page);
  state = page->state();
  // The row count alone would also be met by another range reaching back 100 days; this pins the
  // choice itself.
  EXPECT_EQ(state->timeRange().type, ui::VadavuvTimeRangeQuickSelection::allTime);
  ASSERT_TRUE(app.waitFor([&] { return !state->table().isLoading() && state->table().rows().size() == 1; }))
      << "after a restart the explorer forgot its range";
}

// The explorer's table: the text of column `header` in row `row`; empty when there is none.
QString cellText(QTableView* view, const QString& header, int row) {
  // A missing column and an empty cell both give an empty string. An untagged run shows "-", so
  // the check for that text also proves that the Tags column exists.
  auto* model = view->model();
  for (int c = 0; c < model->columnCount(); ++c) {
    if (model->headerData(c, Qt::Horizontal).toString() == header) return model->index(row, c).data().toString();
  }
  return {};
}

// A run tagged on its page shows the tag in the explorer's Tags column, also when the explorer
// was open before (on a desktop the page is opened from the row's "…"); on a desktop the "…"
// stays on screen with the sidebar and the explorer's own sidebar open, also at 1,366 px.
TEST_P(SessionExplorerJourney, ATaggedRunShowsItsTagAndItsMenuColumnIsOnScreen) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Two days back lies inside the first 28 days, so the run is listed without changing the range.
  const std::int64_t recent = QDateTime(QDate::currentDate().addDays(-2), QTime(7, 0)).toMSecsSinceEpoch();
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), recent, QStringLiteral("recent_run.fit"))));
  // A phone gets its details page here, from the import. On a desktop the pointer stays null until
  // the row's menu opens the page further down.
  training::TrainingSessionDetails* details = app.isPhone() ? viewImportedSession(app) : nullptr;

  ui::VadavuvDataTableWithColumnSelector* table = nullptr;
  // Returns a pointer, so the ASSERT macros, which return void, cannot be used inside; failures
  // end in null and the caller asserts on that. It is called again after tagging, to navigate back
  // and fetch the view afresh.
  const auto explorerTable = [&]() -> QTableView* {
    if (auto went = openExplorer(app); !went) {
      ADD_FAILURE() << went.message();
      return nullptr;
    }
    auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
    if (!page) return nullptr;
    auto* state = page->state();
    if (!app.waitFor([&] { return !state->table().isLoading() && state->table().rows().size() == 1; })) return nullptr;
    app.settle();
    // Cleared on each call, so a table found by an earlier call cannot pass for the one shown now.
    table = nullptr;
    for (auto* t : page->findChildren<ui::VadavuvDataTableWithColumnSelector*>(QStringLiteral("explorerTable")))
      if (JourneyDriver::isShown(t)) table = t;
    if (!table) ADD_FAILURE() << "the explorer shows no table";
    return table ? table->table()->view() : nullptr;
  };
  QTableView* view = nullptr;
  if (!app.isPhone()) {
    view = explorerTable();
    ASSERT_TRUE(view) << "the explorer shows no table with the run";
    EXPECT_EQ(cellText(view, QStringLiteral("Tags"), 0), "-");
    const auto& columns = table->table()->columns();
    const auto menu = std::find_if(columns.begin(), columns.end(),
                                   [](const auto& c) { return c.kind == ui::VadavuvDataTable::ColumnKind::menu; });
    ASSERT_NE(menu, columns.end()) << "the table has no menu column";
    // The position in the column list serves as the view's column index, so the two must keep the
    // same order.
    const int at = static_cast<int>(menu - columns.begin());
    // Column positions are relative to the scrolled viewport. Without scroll 0, a menu column
    // reachable only by scrolling could pass the next two checks. In a viewport 900 px wide, a 40
    // px column at 860 just fits and one at 861 fails.
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    EXPECT_GE(view->columnViewportPosition(at), 0);
    EXPECT_LE(view->columnViewportPosition(at) + view->columnWidth(at), view->viewport()->width())
        << "the row's menu column is off screen at " << GetParam().width() << " px";
    ASSERT_TRUE(app.withModal(
        [&] { ASSERT_TRUE(app.clickAt(view->viewport(), view->visualRect(view->model()->index(0, at)).center())); },
        [&](QWidget* menuPopup) { ASSERT_TRUE(app.click("Open Details", menuPopup)); }));
    ASSERT_TRUE(app.waitFor([&] {
      details = app.first<training::TrainingSessionDetails>();
      return details && JourneyDriver::isShown(details);
    })) << "Open Details opened no page";
    app.settle();
  }
  ASSERT_TRUE(details) << "no details page of the run";
  ASSERT_TRUE(app.click("Add tag", details));
  app.fireTimers(details);
  app.settle();
  ASSERT_TRUE(app.type(app.find("Tag name", details), "tempo"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  // The tag must be in the database before the test leaves the page, so that a later miss points
  // to the explorer and not to the storing.
  ASSERT_TRUE(app.waitFor([&] { return !app.database()->select(QStringLiteral("SELECT id FROM tags")).empty(); }))
      << "the tag was not stored";
  app.quiet();
  // A phone's details page stands over the pages; its back arrow returns.
  for (int page = 0; page < 3 && app.find("pushedPageBackButton"); ++page) ASSERT_TRUE(app.click("pushedPageBackButton"));
  app.settle();

  view = explorerTable();
  ASSERT_TRUE(view) << "the explorer shows no table with the run";
  // Polled, because the wait for one loaded row can already be met by the row as it was before the
  // tag.
  EXPECT_TRUE(app.waitFor([&] { return cellText(view, QStringLiteral("Tags"), 0) == QLatin1String("tempo"); }))
      << "the Tags column shows \"" << cellText(view, QStringLiteral("Tags"), 0).toStdString() << "\" for the tagged run";
}

// The table's dates are written as the user chose in Settings › General, as the session page
// writes them: the open explorer follows the change, and a fresh start keeps it.
TEST_P(SessionExplorerJourney, TheTablesDatesFollowTheChosenDateFormat) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate day = QDate::currentDate().addDays(-2);
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), QDateTime(day, QTime(7, 0)).toMSecsSinceEpoch(),
                                                  QStringLiteral("run.fit"))));
  // Gives the text of each cell in the first row, not only the dates. While the table loads, or
  // holds other than one row, the list is empty rather than a failure, so it can be polled and
  // also printed in the messages.
  const auto shownDates = [&] {
    QStringList out;
    auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
    if (!page || page->state()->table().isLoading() || page->state()->table().rows().size() != 1) return out;
    for (auto* t : page->findChildren<ui::VadavuvDataTableWithColumnSelector*>(QStringLiteral("explorerTable"))) {
      if (!JourneyDriver::isShown(t)) continue;
      auto* model = t->table()->view()->model();
      for (int c = 0; c < model->columnCount(); ++c) out << model->index(0, c).data().toString();
    }
    return out;
  };
  // Matches a whole cell, not part of one: for 5 March 2024 the cell must read exactly
  // "2024-03-05" at first and "05.03.2024" after the change.
  const auto showsDate = [&](const QString& text) { return shownDates().contains(text); };
  ASSERT_TRUE(openExplorer(app));
  ASSERT_TRUE(app.waitFor([&] { return showsDate(day.toString(QStringLiteral("yyyy-MM-dd"))); }))
      << shownDates().join(QStringLiteral(" | ")).toStdString();

  chooseDateFormat(app, QStringLiteral("21.03.2024"));
  // A fatal assertion inside a helper ends only that helper, so the test has to stop itself here.
  if (HasFatalFailure()) return;
  // A phone's settings pages stand over the pages; their back arrows return.
  for (int page = 0; page < 3 && app.find("pushedPageBackButton"); ++page) ASSERT_TRUE(app.click("pushedPageBackButton"));
  app.settle();
  ASSERT_TRUE(openExplorer(app));
  EXPECT_TRUE(app.waitFor([&] { return showsDate(day.toString(QStringLiteral("dd.MM.yyyy"))); }))
      << shownDates().join(QStringLiteral(" | ")).toStdString();

  // The format is not chosen again after this restart, so the last check passes only if the choice
  // was kept.
  ASSERT_TRUE(app.restart());
  ASSERT_TRUE(openExplorer(app));
  EXPECT_TRUE(app.waitFor([&] { return showsDate(day.toString(QStringLiteral("dd.MM.yyyy"))); }))
      << shownDates().join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SessionExplorerJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone(), QSize(1366, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           // GoogleTest needs a unique name for each parameter, so the 1,366 px
                           // size gets its own.
                           return info.param.width() == 1366 ? std::string("Laptop") : JourneyDriver::formName(info);
                         });

}  // namespace
}  // namespace vadavuv::test
