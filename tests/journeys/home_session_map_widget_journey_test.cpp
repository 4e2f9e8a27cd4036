// Home › Add widget › Training Session Map: with a run and a ride along tracks stored, the user
// types a condition into the editor's Filters section, sees the preview keep only the run and
// saves; the dashboard's map draws the run alone, its style choice whole in its corner, and the
// dashboard file keeps the filter. In Finnish the editor's sections and switches and the map's
// route card and menu read Finnish.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <map>

#include "journeys/language_steps.h"
#include "common_components/filter/filter_input.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_map_widget.h"
#include "common_components/query/widget_query_scope.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/home/home_page.h"
#include "features/training/screens/components/map/multi_session_map.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "support/journey_driver.h"
#include "training_file_steps.h"
#include "dashboard_widget_steps.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test {
namespace home_session_map_journey {

// The sessions a map draws a route of, by id.
QStringList drawnSessions(const training::MultiSessionMap* map) {
  QStringList ids;
  if (!map) return ids;
  for (const auto& [key, routes] : map->routeGroups())
    for (const auto& r : routes) ids << r.sessionId;
  ids.sort();
  return ids;
}

// The map shown inside `within`; null while none is.
training::MultiSessionMap* shownMap(JourneyDriver& app, QWidget* within) {
  for (auto* map : within->findChildren<training::MultiSessionMap*>())
    if (JourneyDriver::isShown(map)) return map;
  (void)app;
  return nullptr;
}

// The session the map shows selected: its card is up and its route's line alone is drawn 6 px
// wide (plain routes 4, the hovered group 5). Empty when none is.
QString selectedSession(const training::MultiSessionMap* map) {
  if (!map) return {};
  auto* card = map->findChild<QWidget*>(QStringLiteral("sessionInfoOverlay"));
  const auto* lines = map->sessionMap()->mapView()->lineLayer(ui::SessionMapWidget::linesLayer);
  if (!card || !JourneyDriver::isShown(card) || !lines) return {};
  std::map<int, double> widths;  // by route index; a halo comes before its line
  for (const ui::MapLine& line : *lines) widths[line.hitValue] = line.width;
  QStringList selected;
  for (const auto& [index, width] : widths)
    if (width == 6 && index >= 0 && std::size_t(index) < map->sessionMap()->routes().size())
      selected << map->sessionMap()->routes()[std::size_t(index)].sessionId;
  return selected.size() == 1 ? selected.front() : QString();
}

// Whether `widget` lies wholly inside each of its parents up to `top`: nothing of it is cut off.
bool wholeInside(const QWidget* widget, const QWidget* top) {
  for (const QWidget* w = widget; w && w != top && w->parentWidget(); w = w->parentWidget())
    if (!w->parentWidget()->rect().contains(w->geometry())) return false;
  return true;
}

void importRunAndRide(JourneyDriver& app) {
  const QString run = QDate::currentDate().addDays(-2).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "track_run.fit", run.toLatin1().constData())));
  ASSERT_TRUE(importNoticeGone(app));
  const qint64 ride = QDateTime(QDate::currentDate().addDays(-1), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
  ASSERT_TRUE(importTrainingFile(app, writeTrackSportFit(app.home(), "track_ride.fit", ride, 2, 15000.0)));
  ASSERT_TRUE(importNoticeGone(app));
}

class HomeSessionMapWidgetJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(HomeSessionMapWidgetJourney, AFilterTypedInTheMapsEditorKeepsOnlyTheRunAndIsStored) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  importRunAndRide(app);
  if (HasFatalFailure()) return;
  const auto rows = app.database()->select(QStringLiteral("SELECT id, type FROM training_sessions"));
  ASSERT_EQ(rows.size(), 2u);

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Training Session Map");
    if (HasFatalFailure()) return;
    app.settle();
    QWidget* preview = app.find("widgetPreview", dialog);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(app.waitFor([&] { return drawnSessions(shownMap(app, preview)).size() == 2; }))
        << "the preview does not draw both sessions";
    auto* filters = app.find<ui::components::FilterInput>("mapEditFilters", dialog);
    ASSERT_TRUE(filters) << "the editor's Filters section offers no way to write a filter";
    ASSERT_TRUE(app.type(filters->field()->editor()->focusTarget(), "training.type = running"));
    if (QApplication::activePopupWidget()) {
      ASSERT_TRUE(app.press(Qt::Key_Escape));
    }
    ASSERT_TRUE(app.click("filterTextCommit", filters));
    EXPECT_TRUE(app.waitFor([&] {
      preview = app.find("widgetPreview", dialog);
      return preview && drawnSessions(shownMap(app, preview)).size() == 1;
    })) << "the preview still draws " << drawnSessions(shownMap(app, preview)).join(", ").toStdString();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;

  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  QString run;
  for (const auto& row : rows)
    if (db::sqlValueToString(row.value(u"type")) == QStringLiteral("running")) run = db::sqlValueToString(row.value(u"id"));
  ASSERT_FALSE(run.isEmpty()) << "the run is not stored as running";
  EXPECT_TRUE(app.waitFor([&] { return drawnSessions(shownMap(app, home)) == QStringList{run}; }))
      << "the dashboard's map draws " << drawnSessions(shownMap(app, home)).join(", ").toStdString();
  // The map's style choice is whole in its corner, its box not cut by the controls around it.
  app.settle();
  if (auto* map = shownMap(app, home)) {
    QWidget* style = app.find("mapTileStyleSelector", map);
    ASSERT_TRUE(style) << "the dashboard's map offers no style choice";
    for (auto* part : style->findChildren<QWidget*>())
      if (JourneyDriver::isShown(part)) {
        EXPECT_TRUE(wholeInside(part, map)) << part->metaObject()->className() << " of the style choice is cut off";
      }
  }

  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  auto dashboards = app.objects().dashboardRepository();
  ASSERT_TRUE(dashboards);
  const auto storedFilter = [&] {
    app.fireTimers();
    for (const auto& d : dashboards->loadDashboards())
      for (const auto& w : d.widgets) {
        if (w.view() != ui::WidgetView::sessionMap) continue;
        const auto scope = ui::components::resolveWidgetQueryScope(w);
        if (scope.filters.size() == 1 && scope.filters[0].metric == QStringLiteral("training.type")) return true;
      }
    return false;
  };
  EXPECT_TRUE(app.waitFor(storedFilter)) << "no dashboard file holds the map with its filter";
}

TEST_P(HomeSessionMapWidgetJourney, InFinnishTheMapsEditorAndItsRouteCardsReadFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  importRunAndRide(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Harjoituksen kartta");
    if (HasFatalFailure()) return;
    app.settle();
    QWidget* editor = app.waitForWidget("multiSessionMapEditView", dialog);
    ASSERT_TRUE(editor) << "the map type shows no editor";
    // Section headings stand in upper case.
    for (const char* words : {"SUODATTIMET", "AIKAVÄLI", "KARTAN ASETUKSET", "Väritä harjoitukset tunnisteiden mukaan",
                              "Väritä harjoitukset lajin mukaan"})
      EXPECT_TRUE(app.find(QString::fromUtf8(words), editor)) << "the editor does not read " << words << "\n"
                                                              << visibleTextOf(editor).toStdString();
    for (const char* english : {"FILTERS", "TIME RANGE", "MAP OPTIONS", "Use session tags for coloring",
                                "Use session types for coloring", "No filters"})
      EXPECT_FALSE(app.find(QString::fromUtf8(english), editor)) << "the editor reads " << english;
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;

  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  training::MultiSessionMap* map = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (map = shownMap(app, home)) && drawnSessions(map).size() == 2; }))
      << "the dashboard's map does not draw both sessions";
  // Out of edit mode (the desktop's dashboard stays in it after an add).
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    ASSERT_TRUE(app.click("editDashboardButton"));
  }
  app.settle();
  ASSERT_TRUE(app.waitFor([&] { return (map = shownMap(app, home)) && drawnSessions(map).size() == 2; }));
  // The pointer on a route: its card. A tap there: its menu.
  QPointer<training::MultiSessionMap> live(map);
  ui::MapView* view = map->sessionMap()->mapView();
  ASSERT_TRUE(view);
  const auto& groups = map->routeGroups();
  ASSERT_FALSE(groups.empty());
  const ui::SessionRoute route = groups.begin()->second.front();
  ASSERT_GT(route.points.size(), 2u);
  QPoint at;
  ASSERT_TRUE(app.waitFor([&] {
    const auto& p = route.points[route.points.size() / 2];
    at = view->toScreen(p).toPoint();
    return view->rect().adjusted(8, 8, -8, -8).contains(at);
  })) << "the route is drawn outside the map";
  ASSERT_TRUE(app.moveMouseTo(view, at + QPoint(0, 1)));
  ASSERT_TRUE(app.moveMouseTo(view, at));
  QWidget* card = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    card = app.find("multiSessionHoverCard");
    return card && JourneyDriver::isShown(card);
  })) << "the pointer on a route shows no card";
  QStringList lines;
  for (auto* label : card->findChildren<QLabel*>()) lines << label->text();
  const QString text = lines.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Päivä: "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Matka: "))) << text.toStdString();
  for (const char* english : {"Date: ", "Distance: ", "Similar sessions: "})
    EXPECT_FALSE(text.contains(QString::fromUtf8(english))) << text.toStdString();
  bool menuShown = false;
  QString tapped;
  app.withModal([&] { ASSERT_TRUE(app.clickAt(view, at)); },
                [&](QWidget* menu) {
                  menuShown = true;
                  // The tap selected the route under the pointer (the two tracks share their start).
                  tapped = selectedSession(live);
                  // A desktop's menu holds actions; a phone's sheet, rows of text.
                  QString shown = visibleTextOf(menu);
                  if (auto* list = qobject_cast<QMenu*>(menu))
                    for (auto* action : list->actions()) shown += QLatin1Char('\n') + action->text();
                  for (const char* entry : {"Näytä harjoitus", "Näytä koko näytöllä"})
                    EXPECT_TRUE(shown.contains(QString::fromUtf8(entry)) || app.find(QString::fromUtf8(entry), menu))
                        << menu->metaObject()->className() << ": " << shown.toStdString();
                  EXPECT_FALSE(shown.contains(QStringLiteral("Show training session"))) << shown.toStdString();
                  EXPECT_TRUE(app.click(QStringLiteral("Näytä harjoitus"), menu));
                });
  EXPECT_TRUE(menuShown) << "a tap on the route shows no menu";
  // Its first entry opens the route's session.
  ASSERT_FALSE(tapped.isEmpty()) << "the tap selected no route";
  EXPECT_TRUE(app.waitFor([&] {
    for (auto* d : app.window()->findChildren<training::TrainingSessionDetails*>())
      if (JourneyDriver::isShown(d) && d->sessionId() == tapped) return true;
    return false;
  })) << "\"Näytä harjoitus\" opened no page of the route's session";
}

INSTANTIATE_TEST_SUITE_P(Forms, HomeSessionMapWidgetJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace home_session_map_journey
}  // namespace vadavuv::test
