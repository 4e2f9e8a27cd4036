// A run imported as a user imports it and opened from its notice: on the details page the
// graph's Variables menu (the menubar on a desktop, the Metrics sheet on a phone) moves speed to
// the left axis, and the graph draws it there; on the desktop the menu opened again shows the
// new choice, as each refresh of the toolbar replaces its menus. Five runs in one band of heart
// rate give an optimal zone, which Zones › "Show Optimal HR Zone" bands on the page's graph and
// the graph that Options › "Full Screen" opens bands too.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "features/training/screens/components/graph/graph_toolbar.h"
#include "features/training/screens/components/graph/training_graph_full_screen_dialog.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

QAction* barMenu(QMenuBar* bar, const QString& title) {
  for (QAction* a : bar->actions())
    if (a->text() == title && a->menu()) return a;
  return nullptr;
}

QAction* menuItem(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

// The open popup menu whose items include `text`; null when none is shown.
QMenu* shownMenuWith(const QString& text) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (menu && menu->isVisible() && menuItem(menu, text)) return menu;
  }
  return nullptr;
}

// Variables › Speed › `side` from the graph's menubar, each by a click.
::testing::AssertionResult chooseSpeedSide(JourneyDriver& app, QMenuBar* bar, const QString& side) {
  QAction* variables = barMenu(bar, QStringLiteral("Variables"));
  if (!variables) return ::testing::AssertionFailure() << "the graph's menubar has no Variables";
  if (auto r = app.clickAt(bar, bar->actionGeometry(variables).center()); !r) return r;
  QMenu* menu = nullptr;
  if (!app.waitFor([&] { return (menu = shownMenuWith(QStringLiteral("Speed"))) != nullptr; }))
    return ::testing::AssertionFailure() << "Variables opened no menu holding Speed";
  if (auto r = app.clickAt(menu, menu->actionGeometry(menuItem(menu, QStringLiteral("Speed"))).center()); !r) return r;
  QMenu* sides = nullptr;
  if (!app.waitFor([&] { return (sides = shownMenuWith(side)) != nullptr && sides != menu; }))
    return ::testing::AssertionFailure() << "Speed opened no submenu holding " << side.toStdString();
  if (auto r = app.clickAt(sides, sides->actionGeometry(menuItem(sides, side)).center()); !r) return r;
  return ::testing::AssertionSuccess();
}

// `menu` › `item` from the graph's menubar, each by a click.
::testing::AssertionResult chooseFromBar(JourneyDriver& app, QMenuBar* bar, const QString& menu, const QString& item) {
  QAction* title = barMenu(bar, menu);
  if (!title) return ::testing::AssertionFailure() << "the graph's menubar has no " << menu.toStdString();
  if (auto r = app.clickAt(bar, bar->actionGeometry(title).center()); !r) return r;
  QMenu* shown = nullptr;
  if (!app.waitFor([&] { return (shown = shownMenuWith(item)) != nullptr; }))
    return ::testing::AssertionFailure() << menu.toStdString() << " opened no menu holding " << item.toStdString();
  return app.clickAt(shown, shown->actionGeometry(menuItem(shown, item)).center());
}

// The chart of the session's samples (the selection's mini chart apart).
ui::ChartView* samplesChart(const training::TrainingMultiValueGraph* graph) {
  for (const auto& [id, chart] : graph->charts())
    if (chart && !id.endsWith(QStringLiteral("_mini"))) return chart;
  return nullptr;
}

// The full-screen graph, a window of its own over the main one; null when none is shown.
training::TrainingGraphFullScreenDialog* shownFullScreenGraph() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<training::TrainingGraphFullScreenDialog*>(w);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

class SessionGraphMenusJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SessionGraphMenusJourney, TheVariablesMenuMovesSpeedToTheLeftAxis) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString path = writeMorningRunFit(app.home());
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view) << "no notice offers to view the imported session";
  ASSERT_TRUE(app.click(view));
  training::TrainingMultiValueGraph* graph = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    auto* details = app.first<training::TrainingSessionDetails>();
    graph = details ? app.first<training::TrainingMultiValueGraph>(details) : nullptr;
    return graph != nullptr && graph->axisSides().count(QStringLiteral("speed")) > 0;
  })) << "the details page shows no graph with speed";
  app.settle();
  ASSERT_EQ(graph->axisSides().at(QStringLiteral("speed")), training::YAxisSide::right);

  if (GetParam() == JourneyDriver::desktop()) {
    QMenuBar* bar = graph->toolbar()->findChild<QMenuBar*>(QStringLiteral("graphMenuBar"));
    ASSERT_TRUE(JourneyDriver::isShown(bar)) << "the desktop graph shows its menus in a menubar";
    ASSERT_TRUE(chooseSpeedSide(app, bar, QStringLiteral("Left")));
    ASSERT_TRUE(app.waitFor([&] { return graph->axisSides().at(QStringLiteral("speed")) == training::YAxisSide::left; }));
    app.settle();
    // The rebuilt menus: opened again, Speed's submenu ticks Left.
    ASSERT_TRUE(app.clickAt(bar, bar->actionGeometry(barMenu(bar, QStringLiteral("Variables"))).center()));
    QMenu* menu = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (menu = shownMenuWith(QStringLiteral("Speed"))) != nullptr; }));
    ASSERT_TRUE(app.clickAt(menu, menu->actionGeometry(menuItem(menu, QStringLiteral("Speed"))).center()));
    QMenu* sides = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (sides = shownMenuWith(QStringLiteral("Left"))) != nullptr && sides != menu; }));
    EXPECT_TRUE(menuItem(sides, QStringLiteral("Left"))->isChecked());
    EXPECT_FALSE(menuItem(sides, QStringLiteral("Right"))->isChecked());
    EXPECT_TRUE(app.press(Qt::Key_Escape));
    EXPECT_TRUE(app.press(Qt::Key_Escape));
  } else {
    ASSERT_TRUE(JourneyDriver::isShown(graph->findChild<QWidget*>(QStringLiteral("graphMobileSettingsButton")))) << "the phone graph has no Metrics button";
    EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(graph->findChild<QWidget*>(QStringLiteral("graphMobileSettingsButton")))); },
                              [&](QWidget* sheet) {
                                ASSERT_TRUE(app.click(QStringLiteral("axis_speed_Left"), sheet));
                                ASSERT_TRUE(app.press(Qt::Key_Escape));
                              }));
    ASSERT_TRUE(app.waitFor([&] { return graph->axisSides().at(QStringLiteral("speed")) == training::YAxisSide::left; }));
  }
}

// The desktop form only: the phone's graph offers neither the optimal zone nor the full screen.
TEST(SessionGraphOptimalBandJourney, TheFullScreenGraphBandsTheOptimalZone) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  const QDate today = QDate::currentDate();
  for (int k = 5; k >= 1; --k) {
    const QDateTime start(today.addDays(-k), QTime(7, 0));
    const QString path = writeRunFit(app.home(), start.toMSecsSinceEpoch(), QStringLiteral("run_%1.fit").arg(k));
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(importTrainingFile(app, path));
    if (k > 1) {
      ASSERT_TRUE(app.waitForWidget("View Session")) << "the import of run " << k << " showed no notice";
      ASSERT_TRUE(importNoticeGone(app));
    }
  }
  training::TrainingSessionDetails* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the newest run's notice opens no details page";
  training::TrainingMultiValueGraph* graph = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    graph = app.first<training::TrainingMultiValueGraph>(details);
    return graph && samplesChart(graph) && details->controller()->optimalZone().has_value();
  })) << "the details page shows no graph, or the five runs give no optimal zone";
  const training::OptimalZoneResult zone = *details->controller()->optimalZone();
  app.settle();
  ASSERT_EQ(samplesChart(graph)->bandCount(QStringLiteral("zones")), 0u) << "a zone is banded before any is asked for";

  QMenuBar* bar = graph->toolbar()->findChild<QMenuBar*>(QStringLiteral("graphMenuBar"));
  ASSERT_TRUE(JourneyDriver::isShown(bar));
  ASSERT_TRUE(chooseFromBar(app, bar, QStringLiteral("Zones"), QStringLiteral("Show Optimal HR Zone")));
  ASSERT_TRUE(app.waitFor([&] { return samplesChart(graph) && samplesChart(graph)->bandCount(QStringLiteral("zones")) == 1; }))
      << "the page's graph bands no optimal zone";
  app.settle();

  ASSERT_TRUE(chooseFromBar(app, bar, QStringLiteral("Options"), QStringLiteral("Full Screen")));
  training::TrainingGraphFullScreenDialog* dialog = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (dialog = shownFullScreenGraph()) != nullptr; }))
      << "Full Screen opens no full-screen graph";
  ASSERT_TRUE(dialog->controller()->optimalZone()) << "the full-screen graph has no optimal zone";
  EXPECT_EQ(dialog->controller()->optimalZone()->minBpm, zone.minBpm);
  EXPECT_EQ(dialog->controller()->optimalZone()->maxBpm, zone.maxBpm);
  EXPECT_TRUE(app.waitFor([&] {
    auto* chart = samplesChart(dialog->graph());
    return chart && chart->bandCount(QStringLiteral("zones")) == 1;
  })) << "the full-screen graph bands no optimal zone";
  EXPECT_TRUE(app.press(Qt::Key_Escape));
  EXPECT_TRUE(app.waitFor([&] { return !shownFullScreenGraph(); })) << "Escape leaves the full-screen graph open";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SessionGraphMenusJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
