// File › Import Account Export… on a small Polar export (the benches' generator: a session three
// days ago, a year of nights and days): the provider chosen, the archive picked in the file
// picker, the import started and closed; the sessions and sleep explorers and a steps graph on
// the metrics page, opened and empty before, then show what it brought in without a refresh.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QAbstractItemView>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <set>

#include "support/sleep_details_figures.h"
#include "account_export_steps.h"
#include "common_components/graph/graph_metric_list/graph_variable_selector_compact.h"
#include "common_components/graph/multidata/graph_frame_chart.h"
#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "common_components/graph/multidata/graph_with_control_buttons_mobile.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "export_generator.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/explorer/sleep/sleep_side_list_rows.h"
#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "journeys/sleep_explorer_steps.h"
#include "l10n/texts/sleep_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"
#include "support/sleep_side_list_parts.h"

namespace vadavuv::test {
namespace {

using explorer::SessionExplorerPageWithDrawer;
using explorer::SleepExplorerPageWithDrawer;

qint64 countOf(JourneyDriver& app, const QString& table) {
  auto database = app.database();
  if (!database) return -1;
  const auto rows = database->select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
  return rows.empty() ? -1 : db::sqlValueToString(rows[0].value(u"n")).toLongLong();
}

// The nights the sleep explorer's side list holds, summed over its months.
int nightsListed(SleepExplorerPageWithDrawer* page) {
  int nights = 0;
  for (const auto& row : test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->rows()) {
    if (row.header) nights += row.count;
  }
  return nights;
}

::testing::AssertionResult goToExplorer(JourneyDriver& app, const QString& page) {
  return app.isPhone() ? app.goByPagesSheet(page) : app.goBySidebar({"Explore", page});
}

// The series' metric picked in the field's popover by its search.
// A desktop opens it under the field; a phone opens it as a sheet with a loop of its own.
::testing::AssertionResult pickSeriesMetric(JourneyDriver& app, QWidget* field, const QString& metric) {
  const QString names = app.isPhone() ? QStringLiteral("metricPickerSheet") : QStringLiteral("metricPicker");
  const auto pick = [&app, &metric, &names](QWidget* within) -> ::testing::AssertionResult {
    if (!app.waitForWidget(names + "Search", within)) return ::testing::AssertionFailure() << "the picker shows no search";
    if (auto ok = app.type(app.find(names + "Search", within), metric); !ok) return ok;
    auto* list = app.find<QAbstractItemView>(names + "List", within);
    if (!list) return ::testing::AssertionFailure() << "the picker shows no list";
    // A row reads the metric's name, then its key (and on a sheet its description) below.
    for (int r = 0; r < list->model()->rowCount(); ++r) {
      const QModelIndex at = list->model()->index(r, 0);
      if (at.data().toString().section(QLatin1Char('\n'), 1, 1).trimmed() != metric) continue;
      list->scrollTo(at);
      return app.clickAt(list->viewport(), list->visualRect(at).center());
    }
    return ::testing::AssertionFailure() << "the picker offers no " << metric.toStdString();
  };
  if (app.isPhone()) {
    return app.withModal([&] { ASSERT_TRUE(app.click(field)); }, [&](QWidget* sheet) { ASSERT_TRUE(pick(sheet)); });
  }
  if (auto ok = app.click(field); !ok) return ok;
  return pick(nullptr);
}

// The values of the page's series of `metric`, one a charted day.
std::vector<qint64> chartedValues(metrics::MetricsExplorerPage* page, const QString& metric) {
  std::vector<qint64> values;
  for (const auto& [id, series] : page->controller()->graphData()) {
    for (const auto& s : series) {
      if (s.variable.metric != metric) continue;
      const std::string key = ui::vadavuvVariableSeriesValueKey(s.variable).toStdString();
      for (const Json& row : s.seriesData) {
        const auto it = row.find(key);
        if (it != row.end() && it->is_number()) values.push_back(std::llround(it->get<double>()));
      }
    }
  }
  return values;
}

class AccountExportJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(AccountExportJourney, ItsSessionsAndNightsShowInTheOpenExplorers) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const bench::GeneratedExports exports = writeSmallExport(app);

  // Both explorers opened once, empty.
  ASSERT_TRUE(goToExplorer(app, "Sessions"));
  auto* sessions = app.first<SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(sessions) << "the sessions explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return !sessions->state()->table().isLoading(); }));
  EXPECT_TRUE(sessions->state()->table().rows().empty());
  ASSERT_TRUE(goToExplorer(app, "Sleep"));
  auto* sleep = app.first<SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(sleep) << "the sleep explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return !test::sleepListShowsLoading(*sleep->findChild<explorer::SleepExplorerSideList*>()); }));
  EXPECT_EQ(nightsListed(sleep), 0);

  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report));
  ASSERT_EQ(countOf(app, "training_sessions"), 1) << report.toStdString();
  ASSERT_EQ(countOf(app, "polar_sleeps"), 365) << report.toStdString();
  // The sleep scores complete the nights they belong to: the report gives them no line that
  // says none came in.
  EXPECT_FALSE(report.contains(QStringLiteral("Sleep Scores"))) << report.toStdString();

  // The explorers show them; nothing was refreshed by hand.
  ASSERT_TRUE(goToExplorer(app, "Sessions"));
  ASSERT_EQ(app.first<SessionExplorerPageWithDrawer>(), sessions) << "the sessions explorer was built again";
  EXPECT_TRUE(app.waitFor([&] { return sessions->state()->table().rows().size() == 1; }))
      << "the open sessions explorer lists " << sessions->state()->table().rows().size() << " sessions";
  ASSERT_TRUE(goToExplorer(app, "Sleep"));
  ASSERT_EQ(app.first<SleepExplorerPageWithDrawer>(), sleep) << "the sleep explorer was built again";
  EXPECT_TRUE(app.waitFor([&] { return nightsListed(sleep) == 365; }))
      << "the open sleep explorer lists " << nightsListed(sleep) << " nights; it says \""
      << test::sleepEmptyText(*sleep->findChild<explorer::SleepExplorerSideList*>()).toStdString() << "\"";
}

// The explorer's table: the texts of column `header`, row by row; empty when there is none.
QStringList columnTexts(QTableView* view, const QString& header) {
  QStringList texts;
  auto* model = view->model();
  for (int c = 0; c < model->columnCount(); ++c) {
    if (model->headerData(c, Qt::Horizontal).toString() != header) continue;
    for (int r = 0; r < model->rowCount(); ++r) texts << model->index(r, c).data().toString();
  }
  return texts;
}

// The Polar and the Garmin export each bring in the same session: the sessions explorer's
// Integration column names each by the provider's name, not by the key it is stored under.
TEST_P(AccountExportJourney, TheExplorersIntegrationColumnNamesEachProvider) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const bench::GeneratedExports exports = writeSmallExport(app);
  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report));
  ASSERT_TRUE(importAccountExport(app, exports.garminFolder, report, true, QStringLiteral("Garmin Connect")));
  ASSERT_EQ(countOf(app, "training_sessions"), 2) << report.toStdString();

  ASSERT_TRUE(goToExplorer(app, "Sessions"));
  auto* page = app.first<SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(page) << "the sessions explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return !page->state()->table().isLoading() && page->state()->table().rows().size() == 2; }))
      << "the explorer lists " << page->state()->table().rows().size() << " sessions";
  app.settle();
  QTableView* view = nullptr;
  for (auto* t : page->findChildren<ui::VadavuvDataTableWithColumnSelector*>(QStringLiteral("explorerTable")))
    if (JourneyDriver::isShown(t)) view = t->table()->view();
  ASSERT_TRUE(view) << "the explorer shows no table";
  QStringList shown = columnTexts(view, QStringLiteral("Integration"));
  shown.sort();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Garmin"), QStringLiteral("Polar")}))
      << "the Integration column reads " << shown.join(QStringLiteral(", ")).toStdString();
}

// An export two years old under the form's own range (the last 365 days): nothing is imported,
// the form says which days the export holds and that none is in the range, and no count claims
// a record "already stored" in the empty store.
TEST_P(AccountExportJourney, ARangeThatLeavesOutTheWholeExportSaysWhichDaysItHolds) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const int year = QDate::currentDate().year() - 2;
  const std::int64_t sessionStart = QDateTime(QDate(year, 3, 1), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch();
  const bench::GeneratedExports exports = writeExport(app, year, sessionStart);

  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report, false));
  EXPECT_EQ(countOf(app, "training_sessions"), 0) << report.toStdString();
  EXPECT_EQ(countOf(app, "polar_sleeps"), 0) << report.toStdString();
  const QString holds = QStringLiteral("This export holds %1-01-01 – %1-12-").arg(year);
  EXPECT_TRUE(report.contains(holds)) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("nothing is in the chosen range"))) << report.toStdString();
  static const QRegularExpression claimedStored(QStringLiteral("[1-9][0-9]* already stored"));
  EXPECT_FALSE(report.contains(claimedStored)) << report.toStdString();

  // The Garmin export of the same days, from its folder, says the same.
  ASSERT_TRUE(importAccountExport(app, exports.garminFolder, report, false, QStringLiteral("Garmin Connect")));
  EXPECT_EQ(countOf(app, "training_sessions"), 0) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("This export holds %1-").arg(year))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("nothing is in the chosen range"))) << report.toStdString();
  EXPECT_FALSE(report.contains(claimedStored)) << report.toStdString();
}

// The form's source: a zip and a folder each have their own button and one picker; ticking
// "Import all available dates" leaves the panel where it was. The provider choice is a bottom
// sheet on a phone only.
TEST_P(AccountExportJourney, AZipOrAFolderIsOneChoiceAndTheFormStaysPut) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const bench::GeneratedExports exports = writeSmallExport(app);
  const QString folder = QDir(app.home()).filePath(QStringLiteral("unpacked"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(app.withModals(
      [&] { EXPECT_TRUE(app.goByMenu({"File", "Import Account Export…"})); },
      {[&](QWidget* picker) {
         auto* kit = qobject_cast<ui::VadavuvDialog*>(picker);
         ASSERT_TRUE(kit);
         EXPECT_EQ(kit->form() == ui::VadavuvDialogForm::phoneBottomSheet, app.isPhone())
             << "the provider choice is a bottom sheet on the desktop, or not on a phone";
         ASSERT_TRUE(app.click("Polar", picker));
       },
       [&](QWidget* dialog) {
         auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
         ASSERT_TRUE(kit);
         auto* allDates = app.find<ui::VadavuvCheckbox>("historicalImportAllDates", dialog);
         ASSERT_TRUE(allDates);
         app.settle();
         const QPoint before = allDates->mapToGlobal(QPoint(0, 0));
         ASSERT_TRUE(app.click(allDates));
         app.settle();
         EXPECT_EQ(allDates->mapToGlobal(QPoint(0, 0)), before) << "the form moved under the pointer";
         ASSERT_TRUE(app.click(allDates));
         app.settle();
         EXPECT_EQ(allDates->mapToGlobal(QPoint(0, 0)), before);

         // The folder button opens a folder picker at once.
         ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("historicalImportSelectFolder", dialog)); },
                                   [&](QWidget* files) {
                                     auto* picker = qobject_cast<QFileDialog*>(files);
                                     ASSERT_TRUE(picker) << "no file picker";
                                     EXPECT_EQ(picker->fileMode(), QFileDialog::Directory);
                                     ASSERT_TRUE(app.chooseFile(files, folder));
                                   }));
         auto* path = app.find<QLabel>("historicalImportPath", dialog);
         ASSERT_TRUE(path);
         EXPECT_EQ(QDir::cleanPath(path->toolTip()), QDir::cleanPath(folder));
         // The zip button, a zip picker.
         ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("historicalImportSelect", dialog)); },
                                   [&](QWidget* files) {
                                     auto* picker = qobject_cast<QFileDialog*>(files);
                                     ASSERT_TRUE(picker) << "no file picker";
                                     EXPECT_NE(picker->fileMode(), QFileDialog::Directory);
                                     ASSERT_TRUE(app.chooseFile(files, exports.polarZip));
                                   }));
         EXPECT_EQ(path->toolTip(), exports.polarZip);
         ASSERT_TRUE(app.click("historicalImportClose", dialog));
       }}));
}

// A night opened from the sleep explorer: its row's menu, "Open Details"; the details page shows
// the night's stages and score as stored, and its row and its page read the same sleep time, the
// night's own from its start to its end (the row read only the stages: an hour short).
TEST_P(AccountExportJourney, ANightOpenedFromTheSleepExplorerShowsItsValues) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const bench::GeneratedExports exports = writeSmallExport(app);
  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report));
  ASSERT_EQ(countOf(app, "polar_sleeps"), 365) << report.toStdString();

  ASSERT_TRUE(goToExplorer(app, "Sleep"));
  auto* explorerPage = app.first<SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(explorerPage) << "the sleep explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return nightsListed(explorerPage) == 365; }));
  app.settle();
  int row = -1;
  ASSERT_TRUE(openFirstNightsDetails(app, explorerPage, QStringLiteral("Open Details"), &row));
  const auto& rows = test::sleepNightRows(*explorerPage->findChild<explorer::SleepExplorerSideList*>())->rows();
  const vadavuv::sleep::SleepSessionSearchResult night = explorerPage->state()->allSleeps()[rows[std::size_t(row)].sleep];

  vadavuv::sleep::SleepDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    details = app.first<vadavuv::sleep::SleepDetails>();
    return details != nullptr;
  })) << "\"Open Details\" opened no details page";
  EXPECT_EQ(details->sleep().id, night.id);
  // A Polar night is kept under its date ("2024-12-30"; the explorer's id adds "-polar").
  const auto rowsOfNight = app.database()->select(
      QStringLiteral("SELECT sleep_score, end_time - start_time AS slept FROM polar_sleeps WHERE date = ?"),
      {night.id.left(10)});
  ASSERT_EQ(rowsOfNight.size(), 1u) << "no stored night " << night.id.toStdString();
  const QStringList figures = sleepDetailsFigures(*details);
  const QString score = db::sqlValueToString(rowsOfNight[0].value(u"sleep_score"));
  const qint64 slept = db::sqlValueToString(rowsOfNight[0].value(u"slept")).toLongLong();
  // The row draws the night's metrics line under its provider.
  EXPECT_TRUE(explorer::sleepMetricsLine(night).startsWith(explorer::sleepListDuration(slept) + QStringLiteral(" • ")))
      << explorer::sleepMetricsLine(night).toStdString() << " does not start with " << slept << " s";
  for (const QString& expected :
       {QStringLiteral("Duration: ") + ui::prettyFormat(std::chrono::seconds(slept)),
        QStringLiteral("Sleep Score: ") + score,
        QStringLiteral("Deep Sleep: ") + ui::prettyFormat(std::chrono::seconds(5400)),
        QStringLiteral("REM Sleep: ") + ui::prettyFormat(std::chrono::seconds(5400)),
        QStringLiteral("Light Sleep: ") + ui::prettyFormat(std::chrono::seconds(4 * 3600))}) {
    EXPECT_TRUE(figures.contains(expected)) << expected.toStdString() << " not in " << figures.join(" | ").toStdString();
  }
}

// With Finnish chosen, a night imported from an export and opened by its row's "Avaa tiedot":
// the details page with its hypnogram, figures and statistics reads Finnish (HRV, bpm and the
// provider's name are names).
TEST_P(AccountExportJourney, ANightsDetailsPageSpeaksFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const bench::GeneratedExports exports = writeSmallExport(app);
  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report));
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Uni")) : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Uni")}));
  auto* explorerPage = app.first<SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(explorerPage) << "the sleep explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return nightsListed(explorerPage) > 0; }));
  app.settle();
  int row = -1;
  ASSERT_TRUE(openFirstNightsDetails(app, explorerPage, l10n::uiText(l10n::SleepText::sleepOpenDetails), &row));
  vadavuv::sleep::SleepDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (details = app.first<vadavuv::sleep::SleepDetails>()) != nullptr; }))
      << "\"Avaa tiedot\" opened no details page";
  app.settle();
  app.fireTimers();
  app.settle();
  expectNoEnglish(details->window(), QStringLiteral("yön tiedot"), {QStringLiteral("hrv")});
}

class AccountExportDaysJourney : public ::testing::TestWithParam<QSize> {};

// A graph of activity.steps added on the metrics page before the import; afterwards the open page
// charts the imported days of its default last 30 days, one point a day.
TEST_P(AccountExportDaysJourney, ItsDaysShowOnTheOpenMetricsPage) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate today = QDate::currentDate();
  const std::int64_t threeDaysAgo = QDateTime(today.addDays(-3), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch();
  // The export's years hold the page's last 30 days, in January last year's too.
  const int firstYear = today.addDays(-31).year();
  const bench::GeneratedExports exports = writeExport(app, firstYear, threeDaysAgo, today.year() - firstYear + 1);

  ASSERT_TRUE(goToExplorer(app, "Metrics"));
  auto* page = app.first<metrics::MetricsExplorerPage>();
  ASSERT_TRUE(page) << "the metrics page did not open";
  const std::size_t before = page->frames().size();
  ASSERT_TRUE(app.click("Add graph", page));
  ASSERT_TRUE(app.waitFor([&] { return page->frames().size() == before + 1; }));
  app.settle();
  auto* frame = page->frames().back();
  if (app.isPhone()) {
    // A phone's series rows start shut: the row's own Expand opens its fields.
    QList<ui::components::GraphVariableSelectorCompact*> rows;
    for (auto* row : frame->findChildren<ui::components::GraphVariableSelectorCompact*>()) {
      if (JourneyDriver::isShown(row)) rows.push_back(row);
    }
    ASSERT_FALSE(rows.isEmpty()) << "the new graph shows no series row";
    ASSERT_TRUE(app.click("Expand", rows.back()));
    // The opened row and the page around it take several passes to lay out; its field is
    // pressed once it stands still, as a user presses what they see.
    QPoint last(-1, -1);
    ASSERT_TRUE(app.waitFor([&] {
      app.settle();
      const QList<QWidget*> fields = app.findAll("metricField", frame);
      if (fields.isEmpty()) return false;
      const QPoint at = fields.back()->mapTo(fields.back()->window(), QPoint());
      const bool still = at == last;
      last = at;
      return still;
    })) << "the opened series row shows no metric field";
  }
  if (app.findAll("metricField", frame).isEmpty()) {
    ASSERT_TRUE(app.click("graphFrameAddMetric", frame));
    app.settle();
  }
  ASSERT_TRUE(app.waitForWidget("metricField", frame));
  ASSERT_TRUE(pickSeriesMetric(app, app.findAll("metricField", frame).back(), "activity.steps"));
  const QString graphId = frame->objectName().mid(QStringLiteral("metricsGraph_").size());
  ASSERT_TRUE(app.waitFor([&] {
    const auto graph = page->controller()->graph(graphId);
    return graph && std::any_of(graph->metrics.begin(), graph->metrics.end(),
                                [](const auto& m) { return m.metric == QStringLiteral("activity.steps"); });
  })) << "the graph does not chart activity.steps";
  app.settle();

  EXPECT_TRUE(chartedValues(page, "activity.steps").empty());

  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report));
  std::set<qint64> storedSteps;
  for (const auto& row : app.database()->select(QStringLiteral("SELECT active_steps FROM polar_activity_summary")))
    storedSteps.insert(db::sqlValueToString(row.value(u"active_steps")).toLongLong());
  ASSERT_FALSE(storedSteps.empty()) << report.toStdString();

  // The page charts them, a point a day of its last 30 days, each a stored day's steps; nothing
  // was refreshed by hand.
  ASSERT_TRUE(goToExplorer(app, "Metrics"));
  ASSERT_EQ(app.first<metrics::MetricsExplorerPage>(), page) << "the metrics page was built again";
  EXPECT_TRUE(app.waitFor([&] { return chartedValues(page, "activity.steps").size() >= 28; }))
      << "the steps graph charts " << chartedValues(page, "activity.steps").size() << " days";
  const std::vector<qint64> charted = chartedValues(page, "activity.steps");
  EXPECT_LE(charted.size(), 31u);
  for (qint64 steps : charted) EXPECT_TRUE(storedSteps.count(steps)) << steps << " steps were never stored";
  EXPECT_TRUE(app.waitFor([&] {
    auto* shown = page->frames().empty() ? nullptr : page->frames().back();
    if (!shown) return false;
    auto* chart = app.first<ui::components::GraphFrameChart>(shown);  // the phone form's or the desktop's
    return chart && !chart->showsEmptyState();
  })) << "the steps graph shows no data";
}

// The metrics page left for the sessions explorer before the import neither fetches nor redraws
// for the stored batches while out of view; opened again by the sidebar, it fetches once and its
// graphs draw what came in, the imported session's distance among it.
TEST_P(AccountExportDaysJourney, APageLeftBeforeTheImportDrawsWhatCameInWhenOpenedAgain) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const std::int64_t threeDaysAgo =
      QDateTime(QDate::currentDate().addDays(-3), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch();
  const bench::GeneratedExports exports = writeExport(app, QDate::currentDate().year(), threeDaysAgo);

  ASSERT_TRUE(goToExplorer(app, "Metrics"));
  auto* page = app.first<metrics::MetricsExplorerPage>();
  ASSERT_TRUE(page) << "the metrics page did not open";
  app.settle();
  ASSERT_FALSE(page->frames().empty());
  EXPECT_TRUE(chartedValues(page, "training.distance").empty());
  ASSERT_TRUE(goToExplorer(app, "Sessions"));
  ASSERT_FALSE(page->isVisible());
  std::vector<std::vector<ui::VadavuvVariableWithData>> drawnBefore;
  for (auto* frame : page->frames()) drawnBefore.push_back(frame->inputs().data);

  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report));
  ASSERT_EQ(countOf(app, "training_sessions"), 1) << report.toStdString();
  // Out of view the page neither fetches nor redraws for the stored batches.
  app.settle();
  EXPECT_TRUE(chartedValues(page, "training.distance").empty()) << "fetched while out of view";
  std::vector<std::vector<ui::VadavuvVariableWithData>> drawnHidden;
  for (auto* frame : page->frames()) drawnHidden.push_back(frame->inputs().data);
  EXPECT_EQ(drawnHidden, drawnBefore) << "redrawn while out of view";

  ASSERT_TRUE(goToExplorer(app, "Metrics"));
  ASSERT_EQ(app.first<metrics::MetricsExplorerPage>(), page) << "the metrics page was built again";
  ASSERT_TRUE(app.waitFor([&] { return !chartedValues(page, "training.distance").empty(); }))
      << "the metrics page's distance graph was not fetched when shown";
  const auto& data = page->controller()->graphData();
  const auto graphs = page->controller()->graphs();
  const auto frames = page->frames();
  ASSERT_EQ(frames.size(), graphs.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto it = data.find(graphs[i].id);
    ASSERT_NE(it, data.end());
    EXPECT_TRUE(app.waitFor([&] { return frames[i]->inputs().data == it->second; })) << "graph " << i << " draws what it had before the import";
  }
  EXPECT_TRUE(app.waitFor([&] {
    auto* shown = page->frames().front();
    auto* chart = app.first<ui::components::GraphFrameChart>(shown);
    return chart && !chart->showsEmptyState();
  })) << "the distance graph shows no data";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountExportJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountExportDaysJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
