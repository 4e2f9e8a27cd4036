// With Finnish chosen, a run imported as a user imports it and opened from the sessions
// explorer's row menu shows a Finnish details page: its header and actions, figures,
// statistics, laps, zones, map with its style choice, the sample graph with its menus, the
// tag options, the notes and threshold dialogs, the trim view, the detail window's layout menu
// and the comparison reached from the page. Names (units, products, the sport) stay.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTableView>

#include "features/training/screens/comparison/session_comparison_view.h"
#include "features/training/screens/components/graph/graph_toolbar.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/screens/components/map/map_controls.h"
#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "features/training/screens/components/quick_trim_view/trim_range_slider.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/route_texts.h"
#include "l10n/texts/session_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {
namespace {

using l10n::CommonText;
using l10n::GraphText;
using l10n::ExplorerText;
using l10n::SessionText;
using l10n::RouteText;
using l10n::uiText;

// A track run `daysAgo` days back at 07:00 UTC, written and imported as a user imports it.
::testing::AssertionResult importTrackRun(JourneyDriver& app, int daysAgo, const QString& name) {
  const QByteArray start =
      QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(7, 0), Qt::UTC).toString(Qt::ISODate).toLatin1();
  const QString path = writeTrackRunFit(app.home(), name, start.constData());
  if (path.isEmpty()) return ::testing::AssertionFailure() << "could not write " << name.toStdString();
  return importTrainingFile(app, path);
}

// The open popup menu other than `besides`; null when none is shown.
QMenu* shownMenu(QMenu* besides = nullptr) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (menu && menu != besides && menu->isVisible()) return menu;
  }
  return nullptr;
}

// The sessions explorer's first row opened by its menu's "Avaa tiedot", as the window system
// opens a row menu: a context-menu event on the row.
training::TrainingSessionDetails* openFromExplorer(JourneyDriver& app) {
  EXPECT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Harjoitukset"))
                            : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Harjoitukset")}));
  QWidget* table = app.waitForWidget("explorerTable");
  if (!table) return nullptr;
  auto* view = table->findChild<QTableView*>();
  if (!view || !app.waitFor([&] { return view->model()->rowCount() > 0; })) return nullptr;
  app.settle();
  const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
  EXPECT_TRUE(app.withModal(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
      },
      [&](QWidget* menu) { EXPECT_TRUE(app.click(uiText(ExplorerText::explorerOpenDetails), menu)); }));
  training::TrainingSessionDetails* details = nullptr;
  app.waitFor([&] { return (details = app.first<training::TrainingSessionDetails>(app.window())) != nullptr; });
  return details;
}

// The graph's menus: each of the desktop menubar's menus opened by a click, its items and
// submenus read; on a phone the Metrics sheet.
void expectFinnishGraphMenus(JourneyDriver& app, training::TrainingMultiValueGraph* graph) {
  if (app.isPhone()) {
    ASSERT_TRUE(JourneyDriver::isShown(graph->findChild<QWidget*>(QStringLiteral("graphMobileSettingsButton")))) << "the phone graph has no Metrics button";
    EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(graph->findChild<QWidget*>(QStringLiteral("graphMobileSettingsButton")))); },
                              [&](QWidget* sheet) {
                                app.settle();
                                expectNoEnglish(sheet, QStringLiteral("kaavion muuttujat"));
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }));
    return;
  }
  QMenuBar* bar = graph->toolbar()->findChild<QMenuBar*>(QStringLiteral("graphMenuBar"));
  ASSERT_TRUE(JourneyDriver::isShown(bar)) << "the desktop graph shows its menus in a menubar";
  expectNoEnglish(bar, QStringLiteral("kaavion valikkorivi"));
  const QList<QAction*> menus = bar->actions();
  for (int i = 0; i < menus.size(); ++i) {
    QAction* item = bar->actions().value(i);
    if (!item || !item->menu()) continue;
    const QString title = item->text();
    ASSERT_TRUE(app.clickAt(bar, bar->actionGeometry(item).center()));
    QMenu* menu = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (menu = shownMenu()) != nullptr; })) << title.toStdString() << " opened no menu";
    app.settle();
    expectNoEnglish(menu, QStringLiteral("kaavio › ") + title);
    // A submenu (a variable's axis choice) opened as well.
    for (QAction* entry : menu->actions()) {
      if (!entry->menu() || !entry->isEnabled()) continue;
      ASSERT_TRUE(app.clickAt(menu, menu->actionGeometry(entry).center()));
      QMenu* sub = nullptr;
      ASSERT_TRUE(app.waitFor([&] { return (sub = shownMenu(menu)) != nullptr; }));
      expectNoEnglish(sub, QStringLiteral("kaavio › ") + title + QStringLiteral(" › ") + entry->text());
      EXPECT_TRUE(app.press(Qt::Key_Escape));
      break;
    }
    EXPECT_TRUE(app.press(Qt::Key_Escape));
    app.waitFor([&] { return shownMenu() == nullptr; });
    app.settle();
  }
}

// The threshold line dialog, opened from Kynnykset › Lisää kynnys (the sheet's manage row on a
// phone opens the panel instead), closed unsaved.
void expectFinnishThresholdDialog(JourneyDriver& app, training::TrainingMultiValueGraph* graph) {
  if (app.isPhone()) return;
  QMenuBar* bar = graph->toolbar()->findChild<QMenuBar*>(QStringLiteral("graphMenuBar"));
  QAction* thresholds = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == uiText(GraphText::graphMenuThresholds)) thresholds = a;
  ASSERT_TRUE(thresholds) << "the graph has no Kynnykset menu";
  EXPECT_TRUE(app.withModal(
      [&] {
        ASSERT_TRUE(app.clickAt(bar, bar->actionGeometry(thresholds).center()));
        QMenu* menu = nullptr;
        ASSERT_TRUE(app.waitFor([&] { return (menu = shownMenu()) != nullptr; }));
        QAction* add = nullptr;
        for (QAction* a : menu->actions())
          if (a->text() == uiText(GraphText::graphAddThreshold)) add = a;
        ASSERT_TRUE(add) << "Kynnykset offers no Lisää kynnys";
        ASSERT_TRUE(app.clickAt(menu, menu->actionGeometry(add).center()));
      },
      [&](QWidget* dialog) {
        app.settle();
        expectNoEnglish(dialog, QStringLiteral("Lisää kynnysviiva"));
        EXPECT_TRUE(app.click(uiText(CommonText::cancelLabel), dialog));
      }));
}

// A dropdown's choices: the desktop's list opened and read, the phone's picker sheet.
void expectFinnishDropdown(JourneyDriver& app, ui::VadavuvDropdownButton* dropdown, const QString& where) {
  if (dropdown->isPhoneForm()) {
    EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(dropdown)); },
                              [&](QWidget* sheet) {
                                expectNoEnglish(sheet, where);
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }));
    return;
  }
  expectNoEnglish(dropdown, where);
  EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(dropdown->select())); },
                            [&](QWidget* list) {
                              expectNoEnglish(list, where);
                              EXPECT_TRUE(app.press(Qt::Key_Escape));
                            }));
}

// The window a detail page stands in: on a desktop the detail window's frame (its title bar
// holds the layout menu), on a phone the window the page was pushed into.
QWidget* detailWindowOf(JourneyDriver& app, QWidget* content) {
  if (app.isPhone()) return content->window();
  for (QWidget* w = content; w; w = w->parentWidget()) {
    if (w->findChild<QWidget*>(QStringLiteral("windowTitleBar"), Qt::FindDirectChildrenOnly)) return w;
  }
  return content->window();
}

class SessionDetailsLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SessionDetailsLanguageJourney, TheDetailsPageItsMenusAndDialogsSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrackRun(app, 2, QStringLiteral("track_recent.fit")));
  ASSERT_TRUE(importTrackRun(app, 9, QStringLiteral("track_older.fit")));
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();

  training::TrainingSessionDetails* details = openFromExplorer(app);
  ASSERT_TRUE(details) << "the explorer's row menu opened no details page";
  training::TrainingMultiValueGraph* graph = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (graph = app.first<training::TrainingMultiValueGraph>(details)) != nullptr; }))
      << "the details page shows no sample graph";
  app.settle();
  app.fireTimers();
  app.settle();
  // The session's sport is its own name, as the data has it.
  auto* title = app.find<QLabel>(QStringLiteral("sessionTitle"), details);
  ASSERT_TRUE(title) << "the details page shows no title";
  const QStringList sport = title->text().split(QRegularExpression(QStringLiteral("[^A-Za-z]+")), Qt::SkipEmptyParts);
  // The page with its header, on a desktop inside its detail window's frame.
  QWidget* window = detailWindowOf(app, details);
  expectNoEnglish(window, QStringLiteral("harjoituksen tiedot"), sport);

  expectFinnishGraphMenus(app, graph);
  if (HasFatalFailure()) return;
  expectFinnishThresholdDialog(app, graph);
  if (HasFatalFailure()) return;

  // The map's style and intensity choices.
  auto* styles = app.first<training::TileStyleSelector>(details);
  ASSERT_TRUE(styles) << "the map shows no style choice";
  expectFinnishDropdown(app, styles->dropdown(), QStringLiteral("karttatyyli"));
  if (auto* intensity = app.first<training::IntensitySourceSelector>(details))
    expectFinnishDropdown(app, intensity->dropdown(), QStringLiteral("intensiteetin lähde"));

  // The tag options: a menu on a desktop, an action sheet on a phone.
  EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("tagOptionsButton", details)); },
                            [&](QWidget* menu) {
                              expectNoEnglish(menu, QStringLiteral("tunnisteen valinnat"));
                              EXPECT_TRUE(app.press(Qt::Key_Escape));
                            }));
  // The notes dialog, closed unsaved.
  EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(uiText(SessionText::detailsAddNote), details)); },
                            [&](QWidget* dialog) {
                              expectNoEnglish(dialog, QStringLiteral("muistiinpano"));
                              EXPECT_TRUE(app.click(uiText(CommonText::cancelLabel), dialog));
                            }));
  if (!app.isPhone()) {
    // The detail window's layout menu.
    EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("snapMenuButton", window)); },
                              [&](QWidget* menu) {
                                expectNoEnglish(menu, QStringLiteral("ikkunan asettelu"));
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }));
  }

  // The comparison: its picker, then the view with the chosen run added.
  EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("compareSessionsButton", details)); },
                            [&](QWidget* dialog) {
                              app.settle();
                              expectNoEnglish(dialog, QStringLiteral("vertaa"), sport);
                              ASSERT_TRUE(app.click(uiText(GraphText::graphAdd), dialog));
                              ASSERT_TRUE(app.waitForWidget("comparisonPickerHint", dialog));
                              expectNoEnglish(dialog, QStringLiteral("vertaa, ei valintaa"), sport);
                              ASSERT_TRUE(app.click("comparisonPickerRow", dialog));
                              ASSERT_TRUE(app.click(uiText(GraphText::graphAdd), dialog));
                            }));
  training::SessionComparisonView* comparison = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (comparison = app.first<training::SessionComparisonView>(app.window())) != nullptr; }))
      << "Vertaa opened no comparison";
  ASSERT_TRUE(app.waitFor([&] { return app.findAll("comparisonChip", comparison).size() == 2; }))
      << "the chosen run was not added to the comparison";
  app.settle();
  app.fireTimers();
  app.settle();
  expectNoEnglish(detailWindowOf(app, comparison), QStringLiteral("harjoitusten vertailu"), sport);
  if (app.isPhone()) {
    ASSERT_TRUE(app.click(l10n::uiText(l10n::ShellText::back)));
  } else {
    ASSERT_TRUE(app.click("closeWindowButton", detailWindowOf(app, comparison)));
  }
  app.settle();

  // The trim view (a detail window on a desktop, a sheet on a phone) with its start handle moved,
  // and on a desktop the save dialog its "Rajaa" asks.
  const auto walkTrim = [&](QWidget* host) {
    training::QuickTrimView* trim = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (trim = app.first<training::QuickTrimView>(host)) != nullptr; }))
        << "Rajaa harjoitus opened no trim view";
    app.settle();
    expectNoEnglish(app.isPhone() ? host : detailWindowOf(app, trim), QStringLiteral("pikarajaus"), sport);
    auto* slider = app.first<training::TrimRangeSlider>(trim);
    ASSERT_TRUE(slider) << "the trim view shows no range";
    ASSERT_TRUE(app.clickAt(slider, QPoint(int(slider->xForValue(0.3)), slider->height() / 2)));
    ASSERT_TRUE(app.waitFor([&] { return slider->values().first > 0.1; })) << "the press did not move the start";
    app.settle();
    // The phone's sheet saves from its header at once: it is left unsaved.
    if (app.isPhone()) return;
    EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("applyTrimButton", trim)); },
                              [&](QWidget* dialog) {
                                app.settle();
                                expectNoEnglish(dialog, QStringLiteral("tallenna rajattu harjoitus"), sport);
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }));
  };
  if (app.isPhone()) {
    EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("trimSessionButton", details)); },
                              [&](QWidget* sheet) {
                                walkTrim(sheet);
                                EXPECT_TRUE(app.click(uiText(CommonText::commonClose), sheet));
                              }));
  } else {
    ASSERT_TRUE(app.click("trimSessionButton", details));
    walkTrim(app.window());
  }
}

// A route saved from the details page as a user saves one ("Tallenna omaksi reitiksi", then
// "Tallenna reitti"), opened by "Näytä oma reitti": its page, the section creation's banner and
// naming dialog, and the Omat reitit tab of the sessions explorer with the route in its list.
TEST_P(SessionDetailsLanguageJourney, ARouteSavedFromTheDetailsPageSpeaksFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrackRun(app, 2, QStringLiteral("track_route.fit")));
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();

  training::TrainingSessionDetails* details = openFromExplorer(app);
  ASSERT_TRUE(details) << "the explorer's row menu opened no details page";
  QWidget* save = app.waitForWidget("saveAsRouteButton", details);
  ASSERT_TRUE(save) << "the details page offers no route to save";
  QString routeName;
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(save)); },
                            [&](QWidget* dialog) {
                              app.settle();
                              expectNoEnglish(dialog, QStringLiteral("tallenna omaksi reitiksi"));
                              EXPECT_TRUE(app.find(uiText(RouteText::routeNameMessage), dialog))
                                  << "the dialog does not say what the name is for";
                              auto* field = app.find("routeNameField", dialog);
                              ASSERT_TRUE(field);
                              routeName = field->property("text").toString();
                              ASSERT_TRUE(app.click(uiText(RouteText::routeSave), dialog));
                            }));
  // The default name is the sport as Finnish names it, and the date.
  EXPECT_TRUE(englishIn(routeName).isEmpty()) << routeName.toStdString();
  QWidget* view = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>(app.window());
    return details && (view = app.find("viewMyRouteButton", details)) != nullptr;
  })) << "the saved route is not offered on the details page";
  ASSERT_TRUE(app.click(view));
  QWidget* page = app.waitForWidget("routeDetailPage");
  ASSERT_TRUE(page) << "Näytä oma reitti opened no route page";
  ASSERT_TRUE(app.waitForWidget("routeHeader", page));
  app.settle();
  app.fireTimers();
  app.settle();
  expectNoEnglish(detailWindowOf(app, page), QStringLiteral("reitti"));

  // A section begun by the + button: the banner asks for its start.
  QWidget* add = app.find("addSectionButton", page);
  ASSERT_TRUE(add) << "the route page offers no section to add";
  ASSERT_TRUE(app.click(add));
  app.settle();
  expectNoEnglish(page, QStringLiteral("reitti › uusi osuus"));
  ASSERT_TRUE(app.click("creationCancelButton", page));
  app.settle();

  // Back to the pages: each detail window closed on a desktop, each pushed page left on a phone.
  for (int i = 0; i < 4; ++i) {
    QWidget* close = app.isPhone() ? app.find(l10n::uiText(l10n::ShellText::back)) : app.find("closeWindowButton");
    if (!close || !JourneyDriver::isShown(close)) break;
    ASSERT_TRUE(app.click(close));
    app.settle();
  }
  // The explorer's Omat reitit tab lists the route.
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Harjoitukset"))
                            : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Harjoitukset")}));
  ASSERT_TRUE(app.click(app.waitForWidget(uiText(ExplorerText::explorerMyRoutes))));
  ASSERT_TRUE(app.waitForWidget("routeName")) << "the saved route is not in Omat reitit";
  app.settle();
  expectNoEnglish(app.window(), QStringLiteral("omat reitit"), {routeName});
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SessionDetailsLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
