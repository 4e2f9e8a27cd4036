// The pages a phone reaches from its app bar's pages sheet: no tab reads as open while one of
// them is; the sessions explorer opens on its table with the filter sidebar shut, opened and
// shut again by its own buttons; a night pressed in the sleep explorer puts its graph whole
// below the list, the page scrolling to it rather than a scroll inside the page.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QListView>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include "common_components/filter/filter_input.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/explorer/training/explorer_workbench_widget.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/sleep/screens/graph/sleep_multi_session_graph.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "journeys/training_file_steps.h"
#include "navigation/ios/ios_tab_bar.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "support/sleep_side_list_parts.h"

namespace vadavuv::test {
namespace {

QRect phonePagesRectInWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

TEST(PhonePagesJourney, TheTabBarMarksOnlyItsOwnPages) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  auto* tabs = app.first<navigation::IOSTabBar>();
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->selectedIndex(), 0);
  struct Case {
    const char* page;
    QString title;
  };
  for (const Case& c : {Case{"Sessions", "Sessions"}, Case{"Sleep", "Sleep"}, Case{"Metrics", "Metrics"},
                        Case{"Planning", "Planning"}}) {
    ASSERT_TRUE(app.goByPagesSheet(c.page));
    app.settle();
    EXPECT_EQ(tabs->selectedIndex(), -1) << c.page << " leaves a tab marked";
    EXPECT_EQ(app.window()->windowTitle(), c.title + QString::fromUtf8(" – Vadavuv"));
  }
  ASSERT_TRUE(app.goByTabBar("Settings"));
  EXPECT_EQ(tabs->selectedIndex(), tabs->count() - 1);
  ASSERT_TRUE(app.goByTabBar("Home"));
  EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST(PhonePagesJourney, TheSessionsExplorerOpensOnItsTable) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  const std::int64_t twoDaysAgo = QDateTime(QDate::currentDate().addDays(-2), QTime(7, 0)).toMSecsSinceEpoch();
  const QString path = writeRunFit(app.home(), twoDaysAgo, QStringLiteral("recent_run.fit"));
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));

  ASSERT_TRUE(app.goByPagesSheet("Sessions"));
  auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.waitFor([&] { return page->state()->table().rows().size() == 1; }));
  app.settle();
  auto* workbench = app.first<explorer::SessionExplorerWorkbenchWidget>(page);
  ASSERT_TRUE(workbench);
  QWidget* sidebar = app.find("explorerSidebar", page);
  QWidget* table = app.find("explorerTable", page);
  auto* filter = page->findChild<QWidget*>(QStringLiteral("filterInput"));
  ASSERT_TRUE(sidebar && table && filter);
  // Shut: nothing of the sidebar stands over the table, and its filter is not shown.
  EXPECT_TRUE(JourneyDriver::isShown(page->findChild<QWidget*>(QStringLiteral("expandExplorerSidebar"))));
  EXPECT_FALSE(phonePagesRectInWindow(sidebar).intersects(phonePagesRectInWindow(table)));
  EXPECT_FALSE(JourneyDriver::isShown(filter));

  // The user opens it: the filter is there, over the table; shut again, the table is free.
  ASSERT_TRUE(app.click("expandExplorerSidebar", page));
  app.settle();
  EXPECT_TRUE(JourneyDriver::isShown(filter));
  EXPECT_TRUE(phonePagesRectInWindow(sidebar).intersects(phonePagesRectInWindow(table)));
  ASSERT_TRUE(app.click("collapseExplorerSidebar", page));
  app.settle();
  EXPECT_FALSE(JourneyDriver::isShown(filter));
  EXPECT_FALSE(phonePagesRectInWindow(sidebar).intersects(phonePagesRectInWindow(table)));
}

TEST(PhonePagesJourney, ANightOnTheSleepWorkbenchShowsItsGraphWhole) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  auto database = app.database();
  ASSERT_TRUE(database);
  for (int d = 1; d <= 5; ++d) {
    const QDate morning = QDate::currentDate().addDays(-d);
    const QDateTime bed(morning.addDays(-1), QTime(23, 0));
    sleep::savePolarEntity(*database, sleep::testing::polarNight(morning.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                           false);
  }
  ASSERT_TRUE(app.goByPagesSheet("Sleep"));
  auto* page = app.first<explorer::SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.waitFor([&] { return !test::sleepListShowsLoading(*page->findChild<explorer::SleepExplorerSideList*>()) && !test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->rows().empty(); }));
  app.settle();
  auto* workbench = page->workbench();
  // Empty, the workbench keeps to its hint and leaves the list the page.
  EXPECT_TRUE(JourneyDriver::isShown(workbench->findChild<QWidget*>(QStringLiteral("empty_state"))));
  EXPECT_FALSE(JourneyDriver::isShown(workbench->findChild<QWidget*>(QStringLiteral("sleepClearWorkbench"))));
  EXPECT_GT(page->findChild<explorer::SleepExplorerSideList*>()->height(), 2 * workbench->height());

  QListView* list = test::sleepNightsView(*page->findChild<explorer::SleepExplorerSideList*>());
  const auto firstNight = [&] {
    const auto& rows = test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (!rows[i].header) return int(i);
    return -1;
  };
  if (firstNight() < 0) {
    ASSERT_TRUE(app.clickAt(list->viewport(), list->visualRect(test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->index(0)).center()));
    app.settle();
  }
  ASSERT_TRUE(app.waitFor([&] { return firstNight() >= 0; }));
  const QModelIndex night = test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->index(firstNight());
  ASSERT_TRUE(app.clickAt(list->viewport(), list->visualRect(night).center() - QPoint(60, 0)));
  ASSERT_TRUE(app.waitFor([&] { return page->state()->workbench().size() == 1; })) << "the press put no night on the workbench";
  app.settle();

  ASSERT_FALSE(JourneyDriver::isShown(workbench->findChild<QWidget*>(QStringLiteral("empty_state"))));
  EXPECT_TRUE(JourneyDriver::isShown(workbench->findChild<QWidget*>(QStringLiteral("sleepClearWorkbench"))));
  // The workbench has no scroll of its own: the page scrolls down to the graph, which is seen
  // whole; the list above keeps several nights in view.
  EXPECT_EQ(workbench->findChild<QScrollArea*>(QStringLiteral("sleepWorkbenchScroll"))->verticalScrollBar()->maximum(), 0);
  EXPECT_GE(list->viewport()->height(), 3 * list->visualRect(night).height());
  QScrollBar* pageBar = page->findChild<QScrollArea*>(QStringLiteral("sleepExplorerPageScroll"))->verticalScrollBar();
  ASSERT_GT(pageBar->maximum(), 0) << "the page does not scroll to the workbench";
  // Presses in the scroll bar's track below its handle, a page at a time, down to the end.
  for (int press = 0; press < 20 && pageBar->value() < pageBar->maximum(); ++press) {
    QTest::mouseClick(pageBar, Qt::LeftButton, Qt::NoModifier, QPoint(pageBar->width() / 2, pageBar->height() - 30));
    app.settle();
  }
  ASSERT_EQ(pageBar->value(), pageBar->maximum());
  const QRect graph = phonePagesRectInWindow(workbench->findChild<QWidget*>(QStringLiteral("sleepGraphRegion")));
  EXPECT_TRUE(phonePagesRectInWindow(page->findChild<QScrollArea*>(QStringLiteral("sleepExplorerPageScroll"))->viewport()).contains(graph))
      << "the graph region is cut by the page's bottom edge";
  EXPECT_GE(graph.height(), 260);
  EXPECT_TRUE(JourneyDriver::isShown(workbench->graph()));
}

}  // namespace
}  // namespace vadavuv::test
