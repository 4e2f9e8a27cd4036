// A ride imported as a user imports it, its page opened from the sessions explorer: on a desktop
// a press-and-drag with the mouse over the TRAINING DATA graph selects that time range, which the
// graph bands, and its card and figures are those of the samples inside it; "View in detail"
// opens the snapshot of the range, its axes named after the variables drawn, and clears the selection. A phone selects nothing by dragging
// (the graph scrolls with the finger there).
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "features/explorer/training/session_explorer_page.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "features/training/screens/components/graph/samples_graph.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "support/chart_lines.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

#include "vadavuv_ui_library/charts/qcustomplot_include.h"

namespace vadavuv::test {
namespace {

// The ride the fixture writes: a record every ten seconds for 30 minutes, heart rate 120 + k % 30
// at record k, a steady speed over `kMetres`.
constexpr double kMetres = 15000;
constexpr int kRecords = 181;

int heartRateAt(int k) { return 120 + k % 30; }

// The figure shown under `label` in `within` (the value's text); empty when none shows.
QString figure(QWidget* within, const QString& label) {
  auto* item = within->findChild<QWidget*>(QStringLiteral("stat_") + label);
  if (!item || !JourneyDriver::isShown(item)) return {};
  const auto labels = item->findChildren<QLabel*>();
  return labels.isEmpty() ? QString() : labels.front()->text();
}

// Opens the ride's page from the explorer's row menu ("Open Details").
training::TrainingSessionDetails* openRideFromExplorer(JourneyDriver& app) {
  const auto went = app.isPhone() ? app.goByPagesSheet("Sessions") : app.goBySidebar({"Explore", "Sessions"});
  if (!went) {
    ADD_FAILURE() << went.message();
    return nullptr;
  }
  auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
  if (!page) {
    ADD_FAILURE() << "no explorer page shows";
    return nullptr;
  }
  auto* state = page->state();
  if (!app.waitFor([&] { return !state->table().isLoading() && state->table().rows().size() == 1; })) {
    ADD_FAILURE() << "the explorer does not list the ride";
    return nullptr;
  }
  app.settle();
  ui::VadavuvDataTableWithColumnSelector* table = nullptr;
  for (auto* t : page->findChildren<ui::VadavuvDataTableWithColumnSelector*>(QStringLiteral("explorerTable")))
    if (JourneyDriver::isShown(t)) table = t;
  if (!table) {
    ADD_FAILURE() << "the explorer shows no table";
    return nullptr;
  }
  QTableView* view = table->table()->view();
  const auto& columns = table->table()->columns();
  const auto menu = std::find_if(columns.begin(), columns.end(),
                                 [](const auto& c) { return c.kind == ui::VadavuvDataTable::ColumnKind::menu; });
  // The desktop's row has its "…"; a phone's row menu comes from a press and hold, which the
  // window system hands over as a context-menu event on the row.
  const QModelIndex cell =
      view->model()->index(0, menu == columns.end() ? 1 : static_cast<int>(menu - columns.begin()));
  view->scrollTo(cell);
  app.settle();
  const QPoint at = view->visualRect(cell).center();
  EXPECT_TRUE(app.withModal(
      [&] {
        if (menu != columns.end()) {
          ASSERT_TRUE(app.clickAt(view->viewport(), at));
        } else {
          QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
          QCoreApplication::sendEvent(view->viewport(), &event);
        }
      },
      [&](QWidget* popup) { ASSERT_TRUE(app.click("Open Details", popup)); }));
  training::TrainingSessionDetails* details = nullptr;
  if (!app.waitFor([&] {
        details = app.first<training::TrainingSessionDetails>();
        return details && JourneyDriver::isShown(details);
      })) {
    ADD_FAILURE() << "Open Details showed no page";
    return nullptr;
  }
  app.settle();
  return details;
}

class SessionGraphSelectionJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SessionGraphSelectionJourney, ADragOverTheGraphSelectsARangeThatOpensInDetail) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const std::int64_t start = QDateTime(QDate::currentDate().addDays(-2), QTime(7, 0)).toMSecsSinceEpoch();
  const QString path = writeSportFit(app.home(), start, QStringLiteral("ride.fit"), 2, kMetres);
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  ASSERT_TRUE(importNoticeGone(app));

  training::TrainingSessionDetails* details = openRideFromExplorer(app);
  ASSERT_TRUE(details) << "the explorer opened no page of the ride";
  training::TrainingMultiValueGraph* graph = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    graph = app.first<training::TrainingMultiValueGraph>(details);
    return graph && !graph->charts().empty();
  })) << "the page shows no graph";
  app.quiet();
  app.settle();
  auto* selection = graph->findChild<training::SessionSelectionNotifier*>();
  if (!selection) selection = details->findChild<training::SessionSelectionNotifier*>();
  ASSERT_TRUE(selection);

  ui::ChartView* chart = nullptr;
  for (const auto& [id, c] : graph->charts())
    if (!id.endsWith(QStringLiteral("_mini"))) chart = c;
  ASSERT_TRUE(chart);
  QWidget* surface = chart->plot();
  // From a quarter of the ride to three quarters, the hand moving left to right in steps.
  const auto [first, last] = chart->fullXRange();
  const auto pixelAt = [&](double share) {
    const QPoint inChart(static_cast<int>(chart->xToPixel(first + share * (last - first))), chart->plotArea().center().y());
    return surface->mapFrom(chart, inChart);
  };
  ASSERT_TRUE(app.moveMouseTo(surface, pixelAt(0.25)));
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, pixelAt(0.25));
  app.settle();
  for (int step = 1; step <= 10; ++step) {
    QTest::mouseMove(surface, pixelAt(0.25 + 0.05 * step));
    app.settle();
  }
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, pixelAt(0.75));
  app.settle();

  if (app.isPhone()) {
    EXPECT_FALSE(selection->hasSelection()) << "a drag on a phone selected a range";
    EXPECT_FALSE(JourneyDriver::isShown(graph->findChild<QWidget*>(QStringLiteral("graphSelectionActions"))));
    return;
  }
  ASSERT_TRUE(selection->hasSelection()) << "the drag selected no range";
  EXPECT_FALSE(selection->isSelecting());
  // The range in seconds from the first record, as the hand drew it.
  const double firstUs = first * 1000;
  const double from = (selection->selectionStart()->microseconds() - firstUs) / 1e6;
  const double to = (selection->selectionEnd()->microseconds() - firstUs) / 1e6;
  EXPECT_NEAR(from, 450, 15);
  EXPECT_NEAR(to, 1350, 15);
  EXPECT_EQ(chart->bandCount(QStringLiteral("selection")), 1u);
  ASSERT_TRUE(JourneyDriver::isShown(graph->findChild<QWidget*>(QStringLiteral("graphStatsScroll")))) << "the selection shows no card";
  ASSERT_TRUE(JourneyDriver::isShown(graph->findChild<QWidget*>(QStringLiteral("graphSelectionActions"))));

  // The figures of the records strictly inside the range.
  int sum = 0, count = 0, high = 0, low = 1000;
  for (int k = 0; k < kRecords; ++k) {
    if (k * 10.0 <= from || k * 10.0 >= to) continue;
    sum += heartRateAt(k);
    ++count;
    high = std::max(high, heartRateAt(k));
    low = std::min(low, heartRateAt(k));
  }
  ASSERT_GT(count, 0);
  QWidget* card = graph->findChild<QWidget*>(QStringLiteral("graphStatsScroll"));
  EXPECT_EQ(figure(card, QStringLiteral("Avg HR")), QString::number(std::lround(double(sum) / count)));
  EXPECT_EQ(figure(card, QStringLiteral("Max HR")), QString::number(high));
  EXPECT_EQ(figure(card, QStringLiteral("Min HR")), QString::number(low));
  const double kmh = kMetres / 1800 * 3.6;
  EXPECT_EQ(figure(card, QStringLiteral("Avg Speed")), QString::number(kmh, 'f', 1));
  const int seconds = static_cast<int>(std::lround(to - from));
  EXPECT_EQ(figure(card, QStringLiteral("Duration")), QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss")));

  ASSERT_TRUE(app.click("View in detail", graph->findChild<QWidget*>(QStringLiteral("graphSelectionActions"))));
  training::SamplesGraphWrapper* snapshot = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    snapshot = app.first<training::SamplesGraphWrapper>();
    return snapshot != nullptr;
  })) << "View in detail opened no snapshot";
  app.settle();
  EXPECT_FALSE(selection->hasSelection()) << "View in detail left the selection";
  QWidget* stats = snapshot->graph()->findChild<QWidget*>(QStringLiteral("snapshotStatistics"));
  ASSERT_TRUE(JourneyDriver::isShown(stats));
  EXPECT_EQ(figure(stats, QStringLiteral("Avg HR")), QString::number(std::lround(double(sum) / count)));
  EXPECT_EQ(figure(stats, QStringLiteral("Max HR")), QString::number(high));
  EXPECT_EQ(figure(stats, QStringLiteral("Duration")), QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss")));
  EXPECT_EQ(snapshot->graph()->chart()->fullXRange().first, first + (std::floor(from / 10) + 1) * 10'000)
      << "the snapshot does not start at the first record inside the range";
  // Its value axes are named after the ride's heart rate (left) and speed (right).
  ui::ChartView* snapshotChart = snapshot->graph()->chart();
  ASSERT_EQ(snapshotChart->valueAxisCount(), 2);
  EXPECT_EQ(shownValueAxisTitles(*snapshotChart), (QStringList{"Heart Rate (bpm)", "Speed (km/h)"}));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SessionGraphSelectionJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
