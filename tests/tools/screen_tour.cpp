// A tour of the running application for looking at its screens: the real root on a temporary
// home with a year of imported nights and days and a session every fortnight, shown at the
// width given (SCREEN_TOUR_WIDTH, default 500) and grabbed into SCREEN_TOUR_DIR (default
// /tmp/screen_tour) at every sidebar destination or phone page and in the main dialogs. With
// SCREEN_TOUR_LANGUAGE=fi the tour restarts in Finnish after the import and goes by the Finnish names.
//
//   SCREEN_TOUR_WIDTH=500 SCREEN_TOUR_DIR=/tmp/tour build/test/tests/screen_tour
//
// Not a test: it passes whatever it sees; the pictures are for a person to judge.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>

#include <QScrollArea>
#include <QScrollBar>

#include "export_generator.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/home/home_page.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "journeys/dashboard_widget_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_provider.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/command_dialog.h"
#include "platform/preferences_store.h"
#include "support/journey_driver.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "support/sleep_side_list_parts.h"

namespace vadavuv::test {
namespace {

// Gives the folder for the pictures and creates it with its parents if needed, so a shot can be
// saved without any set-up beforehand.
QString outFolder() {
  const QString dir = qEnvironmentVariable("SCREEN_TOUR_DIR", QStringLiteral("/tmp/screen_tour"));
  QDir().mkpath(dir);
  return dir;
}

// The integer read is 0 for a variable that is unset or not a number, so those cases, like a
// negative width, end up at 500.
int tourWidth() { return qEnvironmentVariableIntValue("SCREEN_TOUR_WIDTH") > 0 ? qEnvironmentVariableIntValue("SCREEN_TOUR_WIDTH") : 500; }

// Lets loads end and animations run for a moment, as a person looking would.
void linger(JourneyDriver& app, int ms = 1500) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    // Each pass handles events for 50 ms at most, so the elapsed time is looked at often enough to
    // stop close to the limit.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // processEvents called by hand does not by itself carry out every deleteLater, so closed pages
    // and dialogs could linger in the picture without this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  app.settle();
}

// Saves one picture as width_name.png, for example 500_01_home.png, so tours at several widths can
// share a folder. Every shot waits first, which makes it cost at least a second and a half.
void shoot(JourneyDriver& app, const QString& name, QWidget* widget = nullptr) {
  linger(app);
  // Without a widget the whole main window is taken. A grab draws a widget and its children but
  // not other top-level windows, which is why dialogs are passed in by themselves.
  QWidget* target = widget ? widget : app.window();
  const QString path = QDir(outFolder()).filePath(QStringLiteral("%1_%2.png").arg(tourWidth()).arg(name));
  target->grab().save(path);
  std::printf("%s\n", qPrintable(path));
}

// Goes through the account import as a user does, with one handler for each modal in the order
// they open: the source picker, then the import dialog. It finds its way by English words ("File",
// "Start Import", "Close"), so it has to run before the tour changes the language.
void importExport(JourneyDriver& app) {
  // Seven in the morning UTC, 345 days before today, in milliseconds. Counting back from today
  // keeps the data recent whenever the tour is run.
  const std::int64_t first =
      QDateTime(QDate::currentDate().addDays(-345), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch();
  const bench::GeneratedExports exports =
      bench::generateExports(QDir(app.home()).filePath(QStringLiteral("exports")), 24, 1, QDate::currentDate().year() - 1, first);
  (void)app.withModals(
      [&] { EXPECT_TRUE(app.goByMenu({"File", "Import Account Export…"})); },
      {[&](QWidget* picker) { EXPECT_TRUE(app.click("Polar", picker)); },
       [&](QWidget* dialog) {
         auto* allDates = app.find<ui::VadavuvCheckbox>("historicalImportAllDates", dialog);
         // A click flips the box, so it is pressed only while it is off.
         if (allDates && !allDates->value()) {
           EXPECT_TRUE(app.click(allDates));
         }
         // The file chooser is a modal opened from within the import dialog's own handler, so it
         // needs a nested handler of its own.
         EXPECT_TRUE(app.withModal([&] { EXPECT_TRUE(app.click("historicalImportSelect", dialog)); },
                                   [&](QWidget* files) { EXPECT_TRUE(app.chooseFile(files, exports.polarZip)); }));
         EXPECT_TRUE(app.click("Start Import", dialog));
         QWidget* close = app.find("historicalImportClose", dialog);
         // Without the button there is nothing to wait for, and the wait below would read a null
         // pointer.
         if (!close) return;
         // Being enabled is not enough: the button must also read "Close", which is taken as the
         // sign that the import has ended.
         app.waitFor([&] { return close->isEnabled() && visibleTextOf(close) == "Close"; });
         // Taken before the click, while the dialog still exists to be drawn.
         shoot(app, QStringLiteral("dialog_account_export"), dialog);
         EXPECT_TRUE(app.click(close));
       }});
}

// A dialog opened by `open`, grabbed, then closed by Escape (or rejected by the driver).
void shootDialog(JourneyDriver& app, const QString& name, const std::function<void()>& open) {
  (void)app.withModal(open, [&](QWidget* dialog) {
    // The pictures are taken inside the handler, because the dialog is gone once withModal
    // returns.
    shoot(app, name, dialog);
    // A sheet inside the window, or a window held still under the dialog's picture of it, shows
    // in the dialog's shot already.
    if (dialog->isWindow() && app.window()->updatesEnabled()) shoot(app, name + QStringLiteral("_window"));
    app.press(Qt::Key_Escape);
  });
}

// The sleep dashboard's quality calendar scrolled into view, and the calendar alone.
void shootSleepCalendar(JourneyDriver& app) {
  auto* calendar = app.window()->findChild<QWidget*>(QStringLiteral("progressCalendarWidget"));
  // A Home without the calendar gets neither picture.
  if (!calendar) return;
  // Climbs from the calendar to the nearest scroll area around it and stops there, so outer scroll
  // areas keep their position.
  for (QWidget* w = calendar->parentWidget(); w; w = w->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      scroll->ensureWidgetVisible(calendar, 0, 0);
      break;
    }
  }
  // The same calendar twice: first in its place in the window, then cut out by itself.
  shoot(app, QStringLiteral("24_sleep_dashboard_calendar"));
  shoot(app, QStringLiteral("24_sleep_calendar"), calendar);
}

// The pre-made Sleep Dashboard chosen in the open new-dashboard dialog.
void addSleepDashboard(JourneyDriver& app, QWidget* dialog) {
  EXPECT_TRUE(app.click(l10n::uiText(l10n::HomeText::homePremade), dialog));
  // Lets the list of pre-made dashboards come up after the switch before a row in it is looked
  // for.
  app.settle();
  // The row is chosen by its position, so a change in the order of the pre-made dashboards would
  // choose another one here.
  EXPECT_TRUE(app.click("premadeRow2", dialog));
  EXPECT_TRUE(app.click(l10n::uiText(l10n::GraphText::graphAdd), dialog));
}

// Walks the app in a fixed order: empty Home, import, optional change of language, the main pages,
// integrations, a phone's settings pages, Home's dialogs and widgets, the palette, licences and
// last the account forms. The order matters, as later stops show what earlier ones left: the
// explorers need the imported data, and the Home pictures the widgets added on the way. Most steps
// that can't be reached are skipped so that the rest of the tour still runs.
TEST(ScreenTour, Walk) {
  const int width = tourWidth();
  JourneyDriver app(QSize(width, width < 850 ? 900 : 1000));
  ASSERT_TRUE(app.start());
  // The only picture of Home without data, so it comes before the import.
  shoot(app, QStringLiteral("00_home_empty"));
  importExport(app);
  const QString language = qEnvironmentVariable("SCREEN_TOUR_LANGUAGE");
  if (!language.isEmpty()) {
    // Each language change needs a restart here, with the preference written in the callback. An
    // empty or unset variable keeps the first run going.
    ASSERT_TRUE(app.restart(
        [&] { platform::preferencesStore()->setString(l10n::LocaleProvider::kPreferenceKey, language); }));
  }
  // The app itself says which layout it uses; the tour does not work it out from the width.
  const bool phone = app.isPhone();
  using l10n::ShellText;
  // Looks a text up in the language of the moment. The names below are read after the restart, so
  // they match what the sidebar and tabs show.
  const auto name = [](ShellText text) { return l10n::uiText(text); };
  const QString explore = name(ShellText::pageExplore);
  const QString settings = name(ShellText::pageSettings);
  // One page of the tour with its way there in both layouts. A layout whose way is empty skips the
  // stop.
  struct Stop {
    QString name;
    QStringList sidebar;
    // The prefix is cut off before use: "tab:" by mid(4) and "page:" by mid(5), which leaves the
    // page's shown name.
    QString phoneWay;  // "tab:X" or "page:X"
  };
  // The custom metrics, tags and scripts pages have no phone way here because a phone reaches them
  // through its settings rows further down. The assistant has no sidebar way, so only a phone
  // stops there.
  const std::vector<Stop> stops{
      {"01_home", {name(ShellText::pageHome)}, "tab:" + name(ShellText::pageHome)},
      {"02_sessions", {explore, name(ShellText::pageSessions)}, "page:" + name(ShellText::pageSessions)},
      {"03_sleep", {explore, name(ShellText::pageSleep)}, "page:" + name(ShellText::pageSleep)},
      {"04_metrics", {explore, name(ShellText::pageMetrics)}, "page:" + name(ShellText::pageMetrics)},
      {"05_planning", {name(ShellText::pagePlanning)}, "page:" + name(ShellText::pagePlanning)},
      {"06_integrations", {name(ShellText::pageIntegrations)}, "tab:" + name(ShellText::pageIntegrations)},
      {"07_settings_general", {settings, name(ShellText::pageGeneral)}, "tab:" + settings},
      {"08_settings_custom_metrics", {settings, name(ShellText::pageCustomMetrics)}, ""},
      {"09_settings_tags", {settings, name(ShellText::pageTags)}, ""},
      {"10_settings_custom_scripts", {settings, name(ShellText::pageCustomScripts)}, ""},
      {"11_assistant", {}, "tab:vadavuv.ai"},
  };
  for (const Stop& s : stops) {
    ::testing::AssertionResult went = ::testing::AssertionFailure();
    if (phone) {
      if (s.phoneWay.startsWith("tab:")) went = app.goByTabBar(s.phoneWay.mid(4));
      else if (s.phoneWay.startsWith("page:")) went = app.goByPagesSheet(s.phoneWay.mid(5));
      else continue;
    } else {
      if (s.sidebar.isEmpty()) continue;
      went = app.goBySidebar(s.sidebar);
    }
    if (!went) {
      // A page that can't be reached is reported with the driver's reason, and the tour goes on
      // with the next one.
      std::printf("could not reach %s: %s\n", qPrintable(s.name), went.message());
      continue;
    }
    shoot(app, s.name);
    // Settings › General runs on below the first screen.
    if (s.name == "07_settings_general" && !phone) {
      for (QScrollArea* scroll : app.window()->findChildren<QScrollArea*>()) {
        // Passes over hidden scroll areas and those with nothing to scroll; the first one left is
        // the page's own, and the loop ends after it.
        if (!JourneyDriver::isShown(scroll) || scroll->verticalScrollBar()->maximum() == 0) continue;
        for (int part = 1; part <= 3 && scroll->verticalScrollBar()->value() < scroll->verticalScrollBar()->maximum(); ++part) {
          // The scroll bar limits the value to its range, so the last part may overlap the one
          // before. With a page step of 800 and a maximum of 1000 the parts start at 800 and 1000,
          // and no third is taken.
          scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + scroll->verticalScrollBar()->pageStep());
          shoot(app, s.name + QStringLiteral("_%1").arg(part));
        }
        break;
      }
    }
    // The sessions page's other tab, the routes.
    if (s.name == "02_sessions") {
      if (app.click(l10n::uiText(l10n::ExplorerText::explorerMyRoutes))) {
        shoot(app, QStringLiteral("02_routes"));
        // Back by the sessions tab itself: a phone's app bar shows the same word.
        for (const char* tab : {"topBarSessionsTab", "explorerSessionsTab"}) {
          // The tab goes by one of two object names, and just the first one shown is clicked. The
          // workbench step below needs the sessions tab in front again.
          if (QWidget* button = app.find(tab); button && JourneyDriver::isShown(button)) {
            (void)app.click(button);
            break;
          }
        }
      }
    }
    // The workbenches with something on them.
    if (s.name == "02_sessions") {
      if (auto* page = app.first<explorer::SessionExplorerPageWithDrawer>()) {
        const auto& rows = page->state()->table().rows();
        QStringList ids;
        // Takes the ids of the first two rows, or fewer if the table is shorter. They are copied
        // out before the workbench is touched.
        for (std::size_t i = 0; i < rows.size() && i < 2; ++i) ids << QString::fromStdString(rows[i].value("id", std::string()));
        if (!ids.isEmpty()) page->state()->workbench().addMultiple(ids);
        shoot(app, s.name + QStringLiteral("_workbench"));
        // ids.front() must not be called on an empty list, so without sessions the details are
        // left out.
        if (!ids.isEmpty()) {
          // Opens the details through the app's own objects instead of a click on a row, so this
          // step does not depend on where the row is on the screen.
          app.objects().trainingSessionScreens().openDetailsById(ids.front());
          shoot(app, QStringLiteral("30_session_details"));
          // The rest of the page, a screen at a time.
          if (auto* details = app.first<training::TrainingSessionDetails>()) {
            QScrollBar* bar = details->verticalScrollBar();
            // Eight screens at most, fewer if the bottom comes sooner, so a very long page can't
            // hold up the tour.
            for (int part = 1; part <= 8 && bar->value() < bar->maximum(); ++part) {
              bar->setValue(bar->value() + bar->pageStep());
              shoot(app, QStringLiteral("30_session_details_%1").arg(part));
            }
          }
          // The details have to be closed in each branch, or they would still be open at the next
          // stop. A phone goes back; the desktop hides the window to its tab and closes that, or
          // closes the window directly when it can't be hidden.
          if (phone) {
            (void)app.click(name(ShellText::back));
          } else if (app.click("hideToTabButton")) {
            // The window hidden to its tab: the chip and its whole title.
            shoot(app, QStringLiteral("30_session_details_tab"));
            if (QWidget* chip = app.find("windowTabChip")) shoot(app, QStringLiteral("30_session_details_tab_chip"), chip);
            (void)app.click("closeTabButton");
          } else {
            (void)app.click("closeWindowButton");
          }
        }
      }
    }
    // The metrics page's assistant panel.
    if (s.name == "04_metrics" && app.click("metricsAssistant")) {
      shoot(app, s.name + QStringLiteral("_chat"));
      // If the panel shows no close button of its own, the button that opened it is clicked again.
      if (auto* close = app.find("metricsChatClose"); close && JourneyDriver::isShown(close)) (void)app.click(close);
      else (void)app.click("metricsAssistant");
    }
    if (s.name == "03_sleep") {
      if (auto* page = app.first<explorer::SleepExplorerPageWithDrawer>()) {
        // The first row is activated and given half a second, and only then are the rows read, so
        // that they include what the activation brought into the list.
        page->findChild<explorer::SleepExplorerSideList*>()->activateRow(0);
        linger(app, 500);
        const auto& rows = test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
          // Headers are no nights, so the first row that isn't one is activated. With a header at
          // 0 and a night at 1, that is row 1.
          if (!rows[i].header) {
            page->findChild<explorer::SleepExplorerSideList*>()->activateRow(int(i));
            // Leaves at once: rows is a reference into the list, and the activation may have
            // changed it.
            break;
          }
        }
        shoot(app, s.name + QStringLiteral("_workbench"));
        // Jumps straight to the bottom, so a long page's middle part is not pictured.
        page->findChild<QScrollArea*>(QStringLiteral("sleepExplorerPageScroll"))->verticalScrollBar()->setValue(page->findChild<QScrollArea*>(QStringLiteral("sleepExplorerPageScroll"))->verticalScrollBar()->maximum());
        shoot(app, s.name + QStringLiteral("_workbench_scrolled"));
        // The details are opened by running the first entry of row 1's context menu directly,
        // without showing the menu. A row without entries gives no picture.
        auto items = page->findChild<explorer::SleepExplorerSideList*>()->contextMenuItems(1);
        if (!items.empty()) {
          items[0].onTap();
          shoot(app, QStringLiteral("31_sleep_details"));
          if (phone) {
            (void)app.click(name(ShellText::back));
          } else {
            (void)app.click("closeWindowButton");
          }
        }
      }
    }
  }

  // The connectable integrations' pages, and Garmin's history import dialog.
  for (const QString key : {QStringLiteral("garmin"), QStringLiteral("polar"), QStringLiteral("oura"), QStringLiteral("intervals")}) {
    // Each integration starts from the list again, since the round before went into a page of its
    // own.
    const bool went = phone ? bool(app.goByTabBar(name(ShellText::pageIntegrations)))
                            : bool(app.goBySidebar({name(ShellText::pageIntegrations)}));
    if (!went || !app.click(app.waitForWidget(QStringLiteral("integrationRow_") + key))) continue;
    shoot(app, QStringLiteral("07_integration_") + key);
    QWidget* front = nullptr;
    // Runs through all matches without stopping, so the last one found is used if the page exists
    // more than once.
    for (QWidget* w : app.findAll(QStringLiteral("integrationInfoPage_") + key)) front = w;
    if (auto* scroll = front ? front->findChild<QScrollArea*>() : nullptr) {
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      shoot(app, QStringLiteral("07_integration_") + key + QStringLiteral("_scrolled"));
    }
    // Needs the page itself, because the import button is looked for only inside it.
    if (key == QLatin1String("garmin") && front) {
      (void)app.withModal([&] { EXPECT_TRUE(app.click("importHistoryButton", front)); },
                          [&](QWidget* dialog) {
                            shoot(app, QStringLiteral("07_integration_garmin_import"), dialog);
                            (void)app.click("historicalImportClose", dialog);
                          });
    }
    // Takes a phone back off the integration's page, so the next round does not start on top of
    // it.
    if (phone) (void)app.click("pushedPageBackButton");
  }

  // A phone's settings pages, from the Settings tab's rows.
  if (phone) {
    // The shown text finds the row, and the slug names the picture, so file names stay the same in
    // every language.
    const std::pair<QString, const char*> rows[] = {{l10n::uiText(l10n::SettingsText::settingsGeneral), "general"},
                                                    {l10n::uiText(l10n::SettingsText::settingsAthlete), "athlete"},
                                                    {name(ShellText::pageCustomMetrics), "custom_metrics"},
                                                    {name(ShellText::pageTags), "tags"},
                                                    {name(ShellText::pageCustomScripts), "custom_scripts"},
                                                    {l10n::uiText(l10n::SettingsText::settingsLicenses), "licenses"}};
    for (const auto& [row, slug] : rows) {
      // Without the Settings tab none of the remaining rows can be reached either, so the loop
      // ends instead of trying each.
      if (!app.goByTabBar(settings)) break;
      linger(app, 300);
      if (!app.click(row)) {
        std::printf("could not open the settings row %s\n", qPrintable(row));
        // No page was opened, so the Back click at the end of the round is passed over too.
        continue;
      }
      shoot(app, QStringLiteral("40_settings_") + QLatin1String(slug));
      // The longer pages, a screen further down.
      if (auto* scroll = app.first<QScrollArea>(); scroll && scroll->verticalScrollBar()->maximum() > 0) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + scroll->verticalScrollBar()->pageStep());
        shoot(app, QStringLiteral("40_settings_") + QLatin1String(slug) + QStringLiteral("_scrolled"));
      }
      (void)app.click(name(ShellText::back));
    }
    // The pages and pickers behind a settings page's rows.
    struct SubRow {
      QString page;
      QString row;
      // True for a row that opens a modal, which must be handled and closed with Escape; false for
      // one that opens a page.
      bool picker;
      const char* slug;
    };
    using l10n::ShellText;
    using l10n::SettingsText;
    const SubRow subRows[] = {
        {l10n::uiText(SettingsText::settingsAthlete), l10n::uiText(SettingsText::zoneSheetHrZones), true, "athlete_hr_zones"},
        {l10n::uiText(SettingsText::settingsAthlete), l10n::uiText(SettingsText::zoneSheetPowerZones), true, "athlete_power_zones"},
        {l10n::uiText(SettingsText::settingsAthlete), l10n::uiText(SettingsText::zoneSheetPaceZones), true, "athlete_pace_zones"},
        {l10n::uiText(SettingsText::settingsAthlete), l10n::uiText(SettingsText::zoneSheetMaxHr), true, "athlete_max_hr"},
        {l10n::uiText(SettingsText::settingsAthlete), l10n::uiText(SettingsText::athleteMobileSpeedUnit), true, "athlete_speed_unit"},
        {l10n::uiText(SettingsText::settingsAthlete), l10n::uiText(SettingsText::athleteMobileFtpa), true, "athlete_ftpa"},
        {l10n::uiText(SettingsText::settingsGeneral), l10n::uiText(SettingsText::httpApiTitle), false, "general_http_api"},
        {l10n::uiText(SettingsText::settingsGeneral), l10n::uiText(SettingsText::settingsDataStorage), true, "general_storage"},
        {l10n::uiText(SettingsText::settingsGeneral), l10n::uiText(SettingsText::settingsDateFormat), true, "general_date_format"},
        {l10n::uiText(SettingsText::settingsGeneral), l10n::uiText(SettingsText::settingsLanguage), true, "general_language"},
    };
    for (const SubRow& sub : subRows) {
      // The round before may have left a page open. Whichever way back is there gets clicked, and
      // the results are ignored because often there is nothing to leave.
      if (QWidget* back = app.find("pushedPageBackButton"); back && JourneyDriver::isShown(back)) (void)app.click(back);
      (void)app.click(name(ShellText::back));
      if (!app.goByTabBar(settings) || !app.click(sub.page)) continue;
      linger(app, 300);
      const QString slug = QStringLiteral("41_settings_") + QLatin1String(sub.slug);
      if (sub.picker) {
        (void)app.withModal([&] { (void)app.click(app.waitForWidget(sub.row)); },
                            [&](QWidget* dialog) {
                              shoot(app, slug, dialog);
                              if (dialog->isWindow() && app.window()->updatesEnabled()) shoot(app, slug + QStringLiteral("_window"));
                              app.press(Qt::Key_Escape);
                            });
      } else if (app.click(app.waitForWidget(sub.row))) {
        shoot(app, slug);
      }
    }
    // Leaves the page of the last round, which no further round does.
    if (QWidget* back = app.find("pushedPageBackButton"); back && JourneyDriver::isShown(back)) (void)app.click(back);
    (void)app.click(name(ShellText::back));
  }
  // The main dialogs: Home's add widget and add dashboard.
  app.goBySidebar({name(ShellText::pageHome)});
  if (phone) app.goByTabBar(name(ShellText::pageHome));
  linger(app);
  if (phone) {
    // The sheet and the dialog it leads to are two modals in a row, so each way through the plus
    // button has two handlers. The sheet is pictured the first time only.
    if (QWidget* plus = app.find("phoneAddButton")) {
      (void)app.withModals([&] { EXPECT_TRUE(app.click(plus)); },
                           {[&](QWidget* sheet) {
                              shoot(app, QStringLiteral("20_add_sheet"), sheet);
                              EXPECT_TRUE(app.click("addSheetWidget", sheet));
                            },
                            [&](QWidget* dialog) {
                              shoot(app, QStringLiteral("21_add_widget"), dialog);
                              app.press(Qt::Key_Escape);
                            }});
      (void)app.withModals([&] { EXPECT_TRUE(app.click(plus)); },
                           {[&](QWidget* sheet) { EXPECT_TRUE(app.click("addSheetDashboard", sheet)); },
                            [&](QWidget* dialog) {
                              // Taken before the dashboard is chosen, so the picture shows the
                              // dialog as it opens.
                              shoot(app, QStringLiteral("22_add_dashboard"), dialog);
                              addSleepDashboard(app, dialog);
                            }});
      shoot(app, QStringLiteral("24_sleep_dashboard"));
      shootSleepCalendar(app);
    }
  } else {
    if (app.find("editDashboardButton")) {
      EXPECT_TRUE(app.click("editDashboardButton"));
      linger(app);
      shoot(app, QStringLiteral("20_home_edit"));
      QWidget* add = app.find("addWidgetButton");
      // A dashboard without widgets may offer its add button in the empty state instead, so that
      // one is tried second.
      if (!add) add = app.find("emptyStateAddWidget");
      if (add) shootDialog(app, QStringLiteral("21_add_widget"), [&] { EXPECT_TRUE(app.click(add)); });
      // The same button that started editing ends it, so the steps that follow find Home out of
      // edit mode.
      EXPECT_TRUE(app.click("editDashboardButton"));
    }
    if (app.find("createDashboardButton")) {
      (void)app.withModal([&] { EXPECT_TRUE(app.click("createDashboardButton")); },
                          [&](QWidget* dialog) {
                            shoot(app, QStringLiteral("22_add_dashboard"), dialog);
                            addSleepDashboard(app, dialog);
                          });
      shoot(app, QStringLiteral("24_sleep_dashboard"));
      shootSleepCalendar(app);
    }
  }
  // Home's widget editors, each type chosen in the add-widget form and saved, then Home with them.
  if (!phone && !app.find("addWidgetButton") && app.find("editDashboardButton")) (void)app.click("editDashboardButton");
  // The kinds are kept as text keys and turned into words only when chosen, so they follow the
  // tour's language.
  const std::pair<l10n::TextKey, const char*> editors[] = {{l10n::HomeText::homeKindProgressBar, "progress_bar"},
                                                        {l10n::HomeText::homeKindDataTable, "table"},
                                                        {l10n::HomeText::homeKindClockGraph, "clock"},
                                                        {l10n::HomeText::homeKindSessionSamples, "samples"}};
  for (const auto& [kind, slug] : editors) {
    // Each round saves its widget, so the four gather on the dashboard and show together in the
    // Home picture afterwards.
    addWidget(app, [&](QWidget* dialog) {
      chooseWidgetType(app, dialog, l10n::uiText(kind));
      // The table shows the sessions' sport, as the user adds its column.
      if (kind == l10n::HomeText::homeKindDataTable) {
        if (QWidget* columns = app.waitForWidget("integrationAwareColumnSelector", dialog))
          pickMetric(app, app.find("metricField", columns), QStringLiteral("training.type"));
      }
      // Comes after the type and the table's column are chosen but before saving, which ends the
      // dialog.
      shoot(app, QStringLiteral("25_editor_") + QLatin1String(slug), dialog);
      (void)app.click("widgetDialogSave", dialog);
    });
  }
  if (!phone && app.find("addWidgetButton")) (void)app.click("editDashboardButton");
  // Edit mode is left first, since its controls would otherwise be in the picture. The add
  // button's presence tells that it is on; a click without that check could turn it on instead.
  shoot(app, QStringLiteral("26_home_widgets"));
  if (auto* table = app.first<ui::VadavuvDataTable>(app.first<home::HomePage>())) {
    // Climbs from the table to the card around it, so the picture has the tile's frame and title.
    // If no parent is called "tileCard" the climb ends at the topmost widget, and the table alone
    // is pictured.
    QWidget* tile = table;
    while (tile->parentWidget() && tile->objectName() != QLatin1String("tileCard")) tile = tile->parentWidget();
    shoot(app, QStringLiteral("26_home_table"), tile->objectName() == QLatin1String("tileCard") ? tile : table);
  }
  if (app.openPaletteAndSearch(QStringLiteral("sleep"))) {
    // While the window is held still a grab of it would not show the palette's surroundings as
    // they are, so only the palette's own picture is taken then.
    if (app.window()->updatesEnabled()) shoot(app, QStringLiteral("23_palette"));
    if (auto* palette = static_cast<QWidget*>(app.shownPalette())) shoot(app, QStringLiteral("23_palette_alone"), palette);
    app.press(Qt::Key_Escape);
  }
  // The desktop's licences page, from Settings › General.
  if (!phone && app.goBySidebar({settings, name(ShellText::pageGeneral)}) && app.click(app.waitForWidget("licensesButton"))) {
    shoot(app, QStringLiteral("41_licenses"));
    (void)app.click("pushedPageBackButton");
  }
  // The sign-in form with a refused sign-in, then the registration form with its check's message:
  // the desktop's dialog, a phone's page.
  const auto signInForms = [&](QWidget* within) {
    (void)app.type("email_field", QStringLiteral("new@example.com"), within);
    (void)app.type("password_field", QStringLiteral("wrong"), within);
    (void)app.click("sign_in_submit_button", within);
    // The answer to the sign-in takes a moment. Together with the wait in shoot() it has about
    // three seconds to appear.
    linger(app);
    shoot(app, QStringLiteral("50_sign_in"), within);
    (void)app.click("create_account_button", within);
    (void)app.type("register_password_field", QStringLiteral("secret1"), within);
    (void)app.click("register_submit_button", within);
    shoot(app, QStringLiteral("51_register"), within);
  };
  if (phone) {
    // On a phone the forms are a page in the main window, so no dialog is passed: the fields are
    // looked for without a given parent, and the pictures show the whole window.
    if (app.goByTabBar(name(ShellText::pageHome)) && app.click("phoneSignInButton")) signInForms(nullptr);
  } else {
    app.goBySidebar({name(ShellText::pageHome)});
    (void)app.withModal([&] { EXPECT_TRUE(app.click("desktop_nav_sign_in_button")); },
                        [&](QWidget* dialog) {
                          signInForms(dialog);
                          // Both forms are done by now, and Escape ends the dialog so that
                          // withModal can return.
                          app.press(Qt::Key_Escape);
                        });
  }
}

}  // namespace
}  // namespace vadavuv::test
