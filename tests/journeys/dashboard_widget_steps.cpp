/*
 * Drives Home's dashboard and widget dialogs through clicks, keys and mouse events, branching
 * where the phone form differs from the desktop. Adding a graph runs from opening the dialog,
 * through type, series and metric, to a preview with data and Save. The steps keep no state of
 * their own and find their widgets through the driver each time. Steps returning nothing report
 * with ASSERT, which leaves only the function it stands in, so callers check HasFatalFailure
 * before going on. Steps returning a value give null or false when they can't finish.
 */
#include "journeys/dashboard_widget_steps.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QTest>

#include "common_components/graph/graph_with_data_query.h"
#include "features/home/home_page.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/charts/chart_view.h"

namespace vadavuv::test {

// On a phone the choices open in a separate picker where the label can be clicked; on the desktop
// a combo box is worked by keys. The label must match the item's text exactly.
void chooseInDropdown(JourneyDriver& app, QWidget* dropdown, const QString& label) {
  ASSERT_TRUE(dropdown);
  if (app.isPhone()) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(dropdown)); },
                              [&](QWidget* picker) { ASSERT_TRUE(app.click(label, picker)); }));
    return;
  }
  auto* select = app.find<QComboBox>("dropdownSelect", dropdown);
  ASSERT_TRUE(select);
  // Becomes null by itself if the combo box is destroyed, where a plain pointer would dangle.
  QPointer<QComboBox> guard = select;
  // The signed distance from the current item, measured before the list opens. From index 1 to a
  // label at 4 it is 3, so Down is pressed three times; from 2 to 0 it is -2, so Up is pressed
  // twice. An absent label gives index -1, and the text check at the end then fails if the box
  // still stands.
  const int steps = select->findText(label) - select->currentIndex();
  // The list ignores a press sooner than a double click after it opened: keys pick the item.
  EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(select)); },
                            [&](QWidget*) {
                              for (int i = 0; i < std::abs(steps); ++i)
                                EXPECT_TRUE(app.press(steps > 0 ? Qt::Key_Down : Qt::Key_Up));
                              // The arrows only move the highlight in the open list; Return makes
                              // the choice and closes it.
                              EXPECT_TRUE(app.press(Qt::Key_Return));
                            }));
  // A choice may rebuild the form the drop-down stood in.
  if (guard) {
    // Confirms the choice only while the box still exists. If it was rebuilt, the caller has to
    // check the result in the new form.
    ASSERT_EQ(guard->currentText(), label);
  }
}

void chooseWidgetType(JourneyDriver& app, QWidget* dialog, const QString& label) {
  auto* dropdown = app.find("widgetTypeDropdown", dialog);
  ASSERT_TRUE(dropdown) << "the widget dialog shows no type choice";
  chooseInDropdown(app, dropdown, label);
}

// The series row's metric field set to `metric`, found by searching: on the desktop in its popover,
// on a phone in the bottom sheet it opens (whose rows show a description under the key).
void pickMetric(JourneyDriver& app, QWidget* field, const QString& metric) {
  // The desktop's popover isn't handled as a modal: it is waited for and searched for across the
  // application rather than inside the dialog.
  if (!app.isPhone()) {
    ASSERT_TRUE(app.click(field));
    ASSERT_TRUE(app.waitForWidget("metricPickerSearch"));
    ASSERT_TRUE(app.type(app.find("metricPickerSearch"), metric));
    auto* list = app.find<QAbstractItemView>("metricPickerList");
    ASSERT_TRUE(list) << "the metric picker offers no " << metric.toStdString();
    // A row reads the metric's name over its key.
    ASSERT_TRUE(app.clickItem(list, ui::metricDisplayName(metric) + QLatin1Char('\n') + metric));
    return;
  }
  // The phone's sheet is a modal, so all the work in it is done by the handler while it is open.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(field)); }, [&](QWidget* sheet) {
    ASSERT_TRUE(app.type(app.find("metricPickerSheetSearch", sheet), metric));
    auto* list = app.find<QAbstractItemView>("metricPickerSheetList", sheet);
    ASSERT_TRUE(list) << "the metric sheet shows no list";
    QModelIndex row;
    // Stops at the first row whose second line is the metric's key. A row reading "Resting pulse",
    // "resting_hr" and a description gives "resting_hr", so a key mentioned only in a description
    // doesn't match.
    for (int r = 0; r < list->model()->rowCount() && !row.isValid(); ++r) {
      const QModelIndex at = list->model()->index(r, 0);
      if (at.data().toString().section(QLatin1Char('\n'), 1, 1).trimmed() == metric) row = at;
    }
    ASSERT_TRUE(row.isValid()) << "the metric sheet offers no " << metric.toStdString();
    // The row's rectangle is relative to the visible area, so a row further down must be scrolled
    // into view before its centre can be clicked.
    list->scrollTo(row);
    ASSERT_TRUE(app.clickAt(list->viewport(), list->visualRect(row).center()));
  }));
}

// Leaves the dialog open with the series added and its metric set, so a caller can change more
// before saving.
void addGraphSeries(JourneyDriver& app, QWidget* dialog, const QString& metric) {
  chooseWidgetType(app, dialog, "Graph");
  // A failed ASSERT inside chooseWidgetType returns only from there; without this check the steps
  // below would run on the wrong form.
  if (::testing::Test::HasFatalFailure()) return;
  app.settle();
  auto* editor = app.waitForWidget("graphWidgetEditor", dialog);
  ASSERT_TRUE(editor) << "the Graph type shows no graph editor";
  ASSERT_TRUE(app.click("addMetric", editor));
  app.settle();
  // Looked up again because adding a series may rebuild the editor, and the earlier pointer might
  // then be stale.
  editor = app.waitForWidget("graphWidgetEditor", dialog);
  // The new series row opens to show its metric picker.
  if (!app.find("metricField", editor)) {
    // Pressed only when no metric field is showing, since on an open row there is nothing to
    // expand.
    ASSERT_TRUE(app.click("Expand", editor));
    app.settle();
  }
  ASSERT_TRUE(app.waitForWidget("metricField", editor));
  // With several series the last field is taken as the new row's. The wait just above makes sure
  // that the list isn't empty.
  pickMetric(app, app.findAll("metricField", editor).back(), metric);
  if (::testing::Test::HasFatalFailure()) return;
  app.settle();
}

// Inside the widget dialog: the Graph type, one series of `metric`, its preview with data, Save.
void fillGraphWidget(JourneyDriver& app, QWidget* dialog, const QString& metric) {
  addGraphSeries(app, dialog, metric);
  if (::testing::Test::HasFatalFailure()) return;
  // The preview draws the stored days before the widget is saved.
  EXPECT_TRUE(app.waitFor([&] {
    // Found anew on each poll, as the preview may be rebuilt while data loads. It counts as ready
    // only when the graph is there and no message stands in its place.
    auto* preview = app.find("widgetPreview", dialog);
    auto* message = preview ? app.find("graphMessage", preview) : nullptr;
    return preview && app.find("graphWidgetContent", preview) && !message;
  })) << "the preview of " << metric.toStdString() << " shows no data";
  ASSERT_TRUE(app.click("widgetDialogSave", dialog));
}

// Home › Add widget: on the desktop the dashboard's own button opens the dialog; on a phone the
// floating "+" opens a sheet whose "Add widget" leads to the full-window form.
void addWidget(JourneyDriver& app, const std::function<void(QWidget* dialog)>& fill) {
  app.settle();
  if (app.isPhone()) {
    QWidget* plus = app.find("phoneAddButton");
    ASSERT_TRUE(plus) << "the phone form shows no + button";
    // The caller's fill is the second handler, so it gets the form that the sheet opens and never
    // the sheet itself.
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(plus)); },
                               {[&](QWidget* sheet) { ASSERT_TRUE(app.click("addSheetWidget", sheet)); }, fill}));
    return;
  }
  // A dashboard without widgets may offer only the button of its empty state, so that one is tried
  // second.
  QWidget* add = app.find("addWidgetButton");
  if (!add) add = app.find("emptyStateAddWidget");
  ASSERT_TRUE(add) << "Home shows no Add widget";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(add)); }, fill));
}

// Uses EXPECT and early returns because ASSERT can't stand in a function that returns a value.
// Null means that a failure has already been recorded.
QWidget* homeWithPremadeDashboard(JourneyDriver& app, int row) {
  const bool there = app.isPhone() ? bool(app.goByTabBar("Home")) : bool(app.goBySidebar({"Home"}));
  EXPECT_TRUE(there) << "Home could not be reached";
  if (!there) return nullptr;
  app.settle();
  addPremadeDashboard(app, row);
  if (::testing::Test::HasFatalFailure()) return nullptr;
  QWidget* home = app.waitForFirst<home::HomePage>();
  EXPECT_TRUE(home) << "Home shows no page";
  return home;
}

// The handler is the same for both forms; only the way to the dialog differs. An empty
// recoveryIntegration leaves the dialog's own choice as it stands.
void addPremadeDashboard(JourneyDriver& app, int row, const QString& recoveryIntegration) {
  const auto choose = [&](QWidget* dialog) {
    ASSERT_TRUE(app.click("Pre-made", dialog));
    app.settle();
    if (!recoveryIntegration.isEmpty()) {
      QWidget* recovery = app.find("recoveryIntegration", dialog);
      ASSERT_TRUE(recovery) << "the pre-made tab offers no recovery integration";
      // Runs while the pre-made dialog is open, so the drop-down's own modal is nested inside this
      // one.
      chooseInDropdown(app, recovery, recoveryIntegration);
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Rows are found by a name that ends in their number: row 2 is "premadeRow2".
    ASSERT_TRUE(app.click(QStringLiteral("premadeRow%1").arg(row), dialog)) << "the dialog offers no pre-made row " << row;
    ASSERT_TRUE(app.click("Add", dialog));
  };
  if (app.isPhone()) {
    QWidget* plus = app.find("phoneAddButton");
    ASSERT_TRUE(plus) << "the phone form shows no + button";
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(plus)); },
                               {[&](QWidget* sheet) { ASSERT_TRUE(app.click("addSheetDashboard", sheet)); }, choose}));
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("createDashboardButton")); }, choose));
  }
}

void addGraphWidget(JourneyDriver& app, const QString& metric) {
  addWidget(app, [&](QWidget* dialog) { fillGraphWidget(app, dialog, metric); });
}

// Brings up the tile's actions button and returns it, or null when the tile is missing or can't be
// reached. Nothing is asserted here, so the caller has to check the result.
QWidget* showTileActions(JourneyDriver& app, QWidget* tile) {
  if (!tile) return nullptr;
  if (app.isPhone()) {
    // The press and hold on the tile's content, its hold timer run to its end.
    QWidget* content = tile->childAt(tile->rect().center());
    while (content && content->parentWidget() != tile) content = content->parentWidget();
    // childAt gives the innermost widget under the centre; the climb ends at the tile's direct
    // child, or at null if nothing lies there.
    if (!content) return nullptr;
    const QPoint at = content->mapFrom(tile, tile->rect().center());
    if (!app.moveMouseTo(content, at)) return nullptr;
    // Press and release are sent separately so that the hold timer can be fired between them. A
    // plain click would release before the hold is recognised, and waiting in real time would slow
    // the test.
    QTest::mousePress(content, Qt::LeftButton, {}, at);
    app.fireTimers(tile);
    QTest::mouseRelease(content, Qt::LeftButton, {}, at);
  } else if (!app.moveMouseTo(tile, tile->rect().center())) {
    return nullptr;
  }
  app.settle();
  return app.waitForWidget("widgetActionsButton", tile);
}

// Returns null if no graph reaches the chart state in time, which is why the wait's own result is
// dropped. When several are ready in the same poll, the last one found is returned.
ui::components::GraphWithDataQuery* waitForGraphWithData(JourneyDriver& app, QWidget* home) {
  ui::components::GraphWithDataQuery* graph = nullptr;
  (void)app.waitFor([&] {
    for (QWidget* content : app.findAll("graphWidgetContent", home)) {
      auto* shown = qobject_cast<ui::components::GraphWithDataQuery*>(content);
      if (shown && shown->state() == ui::components::GraphWithDataQuery::State::chart) graph = shown;
    }
    return graph != nullptr;
  });
  return graph;
}

bool rightClickDay(ui::components::GraphWithDataQuery* graph, const QDate& day) {
  auto* chart = graph->graph()->chart();
  // Drawn at once, so that the pixel asked for next matches the chart's present size and range.
  chart->replotNow();
  // The day's place is its local midnight in milliseconds since the epoch, turned into a
  // horizontal pixel with any fraction cut off. The height is the middle of the plot, clear of the
  // axes.
  const QPoint onChart(static_cast<int>(chart->xToPixel(static_cast<double>(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch()))),
                       chart->plotArea().center().y());
  // The event has to go to the child widget drawn at that spot, in its own coordinates. A day that
  // falls where the chart has no child gives false.
  QWidget* surface = chart->childAt(onChart);
  if (!surface) return false;
  const QPoint at = surface->mapFrom(chart, onChart);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
  // sendEvent delivers before it returns and doesn't take ownership, so an event on the stack is
  // fine. True means only that it was sent, not that a menu opened.
  QCoreApplication::sendEvent(surface, &event);
  return true;
}

}  // namespace vadavuv::test
