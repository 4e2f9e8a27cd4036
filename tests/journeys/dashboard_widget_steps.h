#pragma once

// Steps of Home's widget dialog that several journeys take: the widget type, a metric found in
// the picker, a graph of one metric added to the dashboard.
#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace vadavuv::ui::components {
class GraphWithDataQuery;
}

namespace vadavuv::test {

class JourneyDriver;

// A kit drop-down set to `label`: on the desktop by keys in its list, on a phone in the picker
// sheet it opens.
void chooseInDropdown(JourneyDriver& app, QWidget* dropdown, const QString& label);
// The widget dialog's type drop-down set to `label`.
void chooseWidgetType(JourneyDriver& app, QWidget* dialog, const QString& label);
// The series row's metric field set to `metric`, found by searching: on the desktop in its popover,
// on a phone in the bottom sheet it opens (whose rows show the metric's name, its key and its
// description).
void pickMetric(JourneyDriver& app, QWidget* field, const QString& metric);
// Inside the widget dialog: the Graph type and one series of `metric` picked in its row.
void addGraphSeries(JourneyDriver& app, QWidget* dialog, const QString& metric);
// Inside the widget dialog: the Graph type, one series of `metric`, its preview with data, Save.
void fillGraphWidget(JourneyDriver& app, QWidget* dialog, const QString& metric);
// Home › Add widget: on the desktop the dashboard's own button opens the dialog; on a phone the
// floating "+" opens a sheet whose "Add widget" leads to the full-window form; `fill` fills it in
// and closes it.
void addWidget(JourneyDriver& app, const std::function<void(QWidget* dialog)>& fill);
// Home › new dashboard › Pre-made › the template of row `row` (0 running, 1 cycling, 2 sleep):
// the dashboard's own button on the desktop, the floating "+" sheet's "Dashboard" on a phone;
// with `recoveryIntegration` its recovery widgets read that integration's data.
void addPremadeDashboard(JourneyDriver& app, int row, const QString& recoveryIntegration = {});
// Home reached by the sidebar or the tab bar and the pre-made dashboard of row `row` added;
// the home page shown, or null with the failure said.
QWidget* homeWithPremadeDashboard(JourneyDriver& app, int row);
// The same with a graph of one metric.
void addGraphWidget(JourneyDriver& app, const QString& metric);
// A dashboard tile's actions button as the user brings it up: the pointer resting on the tile on
// the desktop, a press and hold on its content on a phone. Null when none shows.
QWidget* showTileActions(JourneyDriver& app, QWidget* tile);
// The graph tile inside `home` that draws data, once one does; null when none comes.
ui::components::GraphWithDataQuery* waitForGraphWithData(JourneyDriver& app, QWidget* home);
// A right click on `day` of the tile's chart, as the window system reports it (a context-menu
// event on the widget under the day's place); false when nothing lies there.
bool rightClickDay(ui::components::GraphWithDataQuery* graph, const QDate& day);

}  // namespace vadavuv::test
