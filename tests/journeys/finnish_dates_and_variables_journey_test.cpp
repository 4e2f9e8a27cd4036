// With Finnish chosen, what a Finnish user reads where the app writes names of its own: a date
// format with a month name writes the month in Finnish in the settings' choices and in the
// sessions table, and the workbench's comparison graph names its variable in Finnish in the
// axis title and in each session's legend entry.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTableView>

#include "features/explorer/training/session_explorer_page.h"
#include "journeys/language_steps.h"
#include "journeys/settings_general_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/settings_texts.h"
#include "support/chart_lines.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

namespace vadavuv::test {
namespace {

// Finnish short month names as a Finnish reader expects them in a date.
const char* const kFinnishMonths[] = {"tammi", "helmi", "maalis", "huhti", "touko", "kesä",
                                      "heinä", "elo",   "syys",   "loka",  "marras", "joulu"};

// Both tests start from the same state: one imported run and a Finnish interface. The helper's
// ASSERTs return only from the helper, which is why the tests call it inside
// ASSERT_NO_FATAL_FAILURE.
class FinnishDatesAndVariablesJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // A run two days ago imported as the user imports it, then Finnish chosen for the next start.
  static void startInFinnishWithARun(JourneyDriver& app, const QDate& day) {
    ASSERT_TRUE(app.start());
    // QDateTime takes 07:00 as local time, so the run falls on `day` in the zone of the machine
    // that runs the test.
    ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), QDateTime(day, QTime(7, 0)).toMSecsSinceEpoch(),
                                                    QStringLiteral("run.fit"))));
    ASSERT_TRUE(restartInFinnish(app));
    app.settle();
  }
  static ::testing::AssertionResult openSessions(JourneyDriver& app) {
    // The page names are written out in Finnish, so this finds its way only after the restart in
    // Finnish.
    return app.isPhone() ? app.goByPagesSheet(QStringLiteral("Harjoitukset"))
                         : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Harjoitukset")});
  }
};

TEST_P(FinnishDatesAndVariablesJourney, ADateFormatWithAMonthNameWritesTheMonthInFinnish) {
  JourneyDriver app(GetParam());
  // Taken once and used for both the import and the expected text, so a midnight passing during
  // the test cannot make them differ.
  const QDate day = QDate::currentDate().addDays(-2);
  ASSERT_NO_FATAL_FAILURE(startInFinnishWithARun(app, day));

  // The choice is shown by what it writes: 21 March 2024 in Finnish.
  const QString example = QStringLiteral("21 maalis 2024 14:30");
  goToGeneral(app);
  // goToGeneral hands back no result; a fatal failure inside it would otherwise let the test run
  // on from the wrong page.
  if (HasFatalFailure()) return;
  if (app.isPhone()) {
    chooseInPicker(app, l10n::uiText(l10n::SettingsText::settingsDateFormat), example);
  } else {
    auto* select = app.find<QComboBox>("dropdownSelect", app.find("dateFormatDropdown"));
    ASSERT_TRUE(select);
    QStringList offered;
    for (int i = 0; i < select->count(); ++i) offered << select->itemText(i);
    // The search minds case, so the Finnish "maalis" and "marras" do not trip it, while an English
    // "Mar" does.
    EXPECT_FALSE(offered.join(' ').contains(QStringLiteral("Mar"))) << offered.join(" | ").toStdString();
    chooseInDropdown(app, QStringLiteral("dateFormatDropdown"), example);
  }
  if (HasFatalFailure()) return;
  // Leaves the pushed pages one by one until no back button is found. The limit of three keeps a
  // button that stays from looping without end.
  for (int page = 0; page < 3 && app.find("pushedPageBackButton"); ++page) ASSERT_TRUE(app.click("pushedPageBackButton"));
  app.settle();

  ASSERT_TRUE(openSessions(app));
  // The month number counts from 1 and the array from 0: 5 March 2024 takes index 2 and gives "05
  // maalis 2024". The time is left out, and since contains() on a list compares whole strings, a
  // cell has to hold exactly this date.
  const QString expected =
      day.toString(QStringLiteral("dd")) + ' ' + QString::fromUtf8(kFinnishMonths[day.month() - 1]) + ' ' +
      day.toString(QStringLiteral("yyyy"));
  // Gives the texts of all cells in the first row, not only dates. The list stays empty until the
  // page has loaded exactly one row, which waitFor takes as "not yet"; tables of the same name
  // that are not shown are passed over.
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
  EXPECT_TRUE(app.waitFor([&] { return shownDates().contains(expected); }))
      << "expected " << expected.toStdString() << " among " << shownDates().join(QStringLiteral(" | ")).toStdString();
}

TEST_P(FinnishDatesAndVariablesJourney, TheWorkbenchGraphNamesItsVariableInFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_NO_FATAL_FAILURE(startInFinnishWithARun(app, QDate::currentDate().addDays(-2)));
  ASSERT_TRUE(openSessions(app));
  QWidget* table = app.waitForWidget("explorerTable");
  ASSERT_TRUE(table);
  auto* view = table->findChild<QTableView*>();
  ASSERT_TRUE(view && app.waitFor([&] { return view->model()->rowCount() > 0; }));
  app.settle();
  // visualRect answers in the viewport's coordinates, so the event below goes to the viewport and
  // not to the view itself.
  const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
  ASSERT_TRUE(app.withModal(
      [&] {
        // sendEvent delivers at once and does not take ownership, so an event on the stack will
        // do.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
      },
      [&](QWidget* menu) { EXPECT_TRUE(app.click(l10n::uiText(l10n::ExplorerText::explorerAddToWorkbench), menu)); }));

  ui::ChartView* chart = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    // A chart without series is not filled yet and does not count. Of several that qualify, the
    // last one found is kept.
    for (auto* c : app.window()->findChildren<ui::ChartView*>(QStringLiteral("single_graph")))
      if (JourneyDriver::isShown(c) && c->seriesCount() > 0) chart = c;
    return chart != nullptr;
  })) << "the workbench shows no comparison graph";
  app.settle();
  // front() on an empty list is undefined, so an axis without a title has to stop the test here.
  ASSERT_FALSE(shownValueAxisTitles(*chart).isEmpty());
  EXPECT_EQ(shownValueAxisTitles(*chart).front(), QStringLiteral("Syke"));
  for (int i = 0; i < chart->seriesCount(); ++i) {
    const QString name = chart->seriesSpec(i).name;
    // Only the ending is compared, as the part before it belongs to the session.
    EXPECT_TRUE(name.endsWith(QStringLiteral(" - Syke"))) << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, FinnishDatesAndVariablesJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
