// Home: a tile removed by its actions menu's "Remove widget" (on a phone after a long press) leaves
// the page where the user had scrolled it, and the dashboard file loses that widget.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::test {
namespace {

class HomeTileRemoveJourney : public ::testing::TestWithParam<QSize> {};

// The ids of the widgets the dashboard file holds.
QStringList storedWidgetIds(JourneyDriver& app) {
  QStringList ids;
  app.fireTimers();
  if (auto dashboards = app.objects().dashboardRepository())
    for (const auto& d : dashboards->loadDashboards())
      for (const auto& w : d.widgets) ids << w.id;
  return ids;
}

QScrollArea* removeTileScrollArea(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
  return nullptr;
}

TEST_P(HomeTileRemoveJourney, RemovingATileKeepsTheScrollPosition) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading() && !controller->selectedDashboardName().isEmpty(); }));
  // A dashboard longer than the window: notes, as an earlier day left them.
  for (int i = 0; i < 14; ++i) {
    ui::VadavuvWidgetSpecV2 note;
    note.id = QStringLiteral("note-%1").arg(i);
    note.title = QStringLiteral("Note %1").arg(i);
    note.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::note);
    note.layout.width = 4;
    note.layout.height = 3;
    controller->widgetEdits().placeAndAddNewWidget(note, std::nullopt, std::nullopt, false);
  }
  ASSERT_TRUE(controller->dashboards().save().isSuccess());
  ASSERT_TRUE(app.waitFor([&] { return storedWidgetIds(app).size() == 14; })) << "the notes were not stored";
  // The day the user comes back to them.
  ASSERT_TRUE(app.restart());
  controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading() && controller->currentDashboardWidgets().size() == 14; }));
  app.settle();
  app.fireTimers();
  app.settle();

  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  auto* firstTile = app.first<ui::DashboardWidgetWithActionButtons>(home);
  ASSERT_TRUE(firstTile) << "the dashboard shows no tile";
  QScrollArea* area = removeTileScrollArea(firstTile);
  ASSERT_TRUE(area) << "the tiles stand in no scroll view";
  QScrollBar* bar = area->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the dashboard does not scroll";
  // Down the page by the wheel, to its middle.
  const QPoint middle = area->viewport()->rect().center();
  for (int i = 0; i < 40 && bar->value() < bar->maximum() / 2; ++i) {
    ASSERT_TRUE(app.wheel(area->viewport(), middle, -1));
    app.settle();
  }
  ASSERT_GT(bar->value(), 0) << "the wheel did not scroll the dashboard";

  // A tile in the middle of the view.
  ui::DashboardWidgetWithActionButtons* tile = nullptr;
  for (auto* t : home->findChildren<ui::DashboardWidgetWithActionButtons*>()) {
    if (!JourneyDriver::isShown(t)) continue;
    const QRect inView(t->mapTo(area->viewport(), QPoint(0, 0)), t->size());
    if (area->viewport()->rect().contains(inView)) {
      tile = t;
      break;
    }
  }
  ASSERT_TRUE(tile) << "no whole tile in view";
  // The grid's cell around the tile is named by its widget (the phone's list has none).
  QString removed;
  for (QWidget* p = tile; p && removed.isEmpty(); p = p->parentWidget()) {
    if (p->objectName().startsWith(QStringLiteral("dashboardGridItem_"))) removed = p->objectName().mid(18);
  }
  // The user reads the tile first on the desktop: a click into it.
  if (!app.isPhone()) {
    ASSERT_TRUE(app.clickAt(tile, tile->rect().center()));
  }
  QWidget* actions = showTileActions(app, tile);
  ASSERT_TRUE(actions) << "the tile shows no actions button";
  // Where the page stands with the tile's actions shown.
  const int before = bar->value();
  ASSERT_GT(before, 0);
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(actions)); },
                            [&](QWidget* menu) { ASSERT_TRUE(app.click("Remove widget", menu)); }));
  ASSERT_TRUE(app.waitFor([&] { return controller->currentDashboardWidgets().size() == 13; })) << "the tile was not removed";
  app.settle();
  app.fireTimers();
  app.settle();
  area = removeTileScrollArea(app.first<ui::DashboardWidgetWithActionButtons>(app.first<home::HomePage>()));
  ASSERT_TRUE(area);
  EXPECT_EQ(area->verticalScrollBar()->value(), before) << "the page jumped after Remove";

  // Kept by the dashboard's Edit, then Save (a removal changes the working copy only); the
  // phone's list has no such button.
  if (app.isPhone()) return;
  ASSERT_TRUE(app.click("editDashboardButton"));
  app.settle();
  ASSERT_TRUE(controller->dashboards().isEditMode());
  ASSERT_TRUE(app.click("editDashboardButton"));
  ASSERT_TRUE(app.waitFor([&] { return storedWidgetIds(app).size() == 13; })) << "the removal was not saved";
  ASSERT_FALSE(removed.isEmpty()) << "the removed tile stood in no grid cell";
  EXPECT_FALSE(storedWidgetIds(app).contains(removed)) << removed.toStdString() << " is still in the dashboard file";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeTileRemoveJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
