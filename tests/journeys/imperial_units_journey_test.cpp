// A new user chooses Imperial in the onboarding wizard and imports a run of 11,025 m (6.85 mi):
// the details page and the sessions explorer read miles, min/mi and mph, and nowhere the stored
// metres as if they were miles ("7 m").
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QLabel>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/onboarding/screens/onboarding_wizard_screen.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

namespace vadavuv::test {
namespace {

constexpr double kRunMetres = 11025.0;  // 6.85 mi in 30 minutes: 13.7 mph, 4:23 /mi

// The wizard walked by clicks, Imperial chosen on its zones step, the running board made.
::testing::AssertionResult onboardInImperial(JourneyDriver& app) {
  // Each pair is a text to wait for and the button then pressed. The wait comes first because
  // "Continue" recurs on several steps, so a click made too early could press the step before.
  for (const auto& [wait, press] : std::vector<std::pair<const char*, const char*>>{
           {"Welcome to Vadavuv!", "Get Started"},
           {"What can you do with Vadavuv?", "Continue"},
           {"Create your account", "Skip for now"},
           {"Connect Your Fitness Devices", "Continue"}}) {
    if (!app.waitForWidget(wait)) return ::testing::AssertionFailure() << "the wizard shows no \"" << wait << '"';
    // A failed click is returned as it is, so its own message reaches the test's ASSERT_TRUE.
    if (auto ok = app.click(press); !ok) return ok;
  }
  if (!app.waitForWidget("Configure Your Training Zones")) return ::testing::AssertionFailure() << "no zones step";
  if (auto ok = app.click("Imperial (mi/min)"); !ok) return ok;
  if (auto ok = app.click("Continue"); !ok) return ok;
  if (!app.waitForWidget("Create Your First Dashboard")) return ::testing::AssertionFailure() << "no dashboard step";
  if (auto ok = app.click(app.find<QWidget>("Running Dashboard")); !ok) return ok;
  if (auto ok = app.click("Continue"); !ok) return ok;
  if (!app.waitForWidget("The AI can:")) return ::testing::AssertionFailure() << "no last step";
  if (auto ok = app.click("Finish"); !ok) return ok;
  // The import that follows needs the main window, so the walk succeeds only once no wizard screen
  // is found any more.
  if (!app.waitFor([&] { return !app.first<onboarding::OnboardingWizardScreen>(); }))
    return ::testing::AssertionFailure() << "the wizard did not end";
  return ::testing::AssertionSuccess();
}

// The text a table shows for its first row in the column of `key`; empty when there is none.
QString firstRowText(const ui::VadavuvDataTable* table, const QString& key) {
  // A null table and one without rows both give an empty string, so the caller's comparison fails
  // with a readable message instead of reading a missing cell.
  if (!table || table->rowCount() == 0) return {};
  const auto& columns = table->columns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // The key is matched as an ending: "distance" would also fit a column keyed "total_distance",
    // and the first fitting column wins.
    if (columns[c].key.endsWith(key)) return table->cellText(0, static_cast<int>(c));
  }
  return {};
}

// The search goes through all nested children, hidden labels included. The widget is dereferenced
// at once, so callers assert that it is not null first.
QStringList labelTexts(const QWidget* within) {
  QStringList out;
  for (const QLabel* label : within->findChildren<QLabel*>()) out << label->text();
  return out;
}

class ImperialUnitsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(ImperialUnitsJourney, ARunReadsInMilesOnItsPageAndInTheExplorer) {
  JourneyDriver app(GetParam());
  // Set before the start, so that the application comes up in the wizard onboardInImperial walks.
  app.setNewUser(true);
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(onboardInImperial(app));

  // Two hours ago: inside the explorer's four weeks.
  const std::int64_t start = (QDateTime::currentSecsSinceEpoch() - 7200) * 1000;
  const QString path = writeSportFit(app.home(), start, QStringLiteral("imperial_run.fit"), 1, kRunMetres);
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  // Polled because the database may not be there yet and the row may come later. Exactly one row
  // is required, which also makes reading rows[0] below valid.
  ASSERT_TRUE(app.waitFor([&] {
    auto database = app.database();
    return database && database->select(QStringLiteral("SELECT id FROM training_sessions")).size() == 1;
  })) << "the import stored nothing";
  {
    // Stored in metres whatever the athlete's unit.
    const auto rows = app.database()->select(QStringLiteral("SELECT total_distance, type FROM training_sessions"));
    EXPECT_DOUBLE_EQ(db::sqlValueToString(rows[0].value(u"total_distance")).toDouble(), kRunMetres);
    EXPECT_EQ(db::sqlValueToString(rows[0].value(u"type")), "running");
  }

  // The sessions explorer.
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet("Sessions") : app.goBySidebar({"Explore", "Sessions"}));
  auto* explorer = app.first<explorer::SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(explorer);
  // Declared outside the wait so that the table found by the last poll is the one read afterwards.
  ui::VadavuvDataTable* table = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    table = explorer->findChild<ui::VadavuvDataTable*>();
    return table && table->rowCount() == 1 && JourneyDriver::isShown(table);
  })) << "the explorer lists no run";
  // 11,025 / 1,609.344 = 6.8506, which the list rounds to one decimal as 6.9; the details page
  // below keeps two, 6.85.
  EXPECT_EQ(firstRowText(table, "distance"), "6.9 mi");

  // The import's notice opens the details page.
  training::TrainingSessionDetails* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the import's notice opened no details page";
  QWidget* distance = app.find("figure_Distance", details);
  ASSERT_TRUE(distance);
  // The whole list is compared, so the order counts and an extra label fails it too.
  EXPECT_EQ(labelTexts(distance), (QStringList{"Distance", "6.85", "mi"}));
  auto* statistics = details->findChild<training::MetricStatisticsTable*>();
  ASSERT_TRUE(statistics) << "the details page shows no statistics";
  const QStringList figures = labelTexts(statistics);
  EXPECT_TRUE(figures.contains("min/mi")) << figures.join(" | ").toStdString();
  EXPECT_TRUE(figures.contains("mph")) << figures.join(" | ").toStdString();
  // 1,800 s / 6.8506 mi = 262.7 s, shown as 4:23; per kilometre it would be 163.3 s, or 2:43.
  EXPECT_TRUE(figures.contains("4:23")) << "no average pace: " << figures.join(" | ").toStdString();
  // 6.8506 mi in half an hour is 13.70 mph; in metric it would read 22.05 km/h.
  EXPECT_TRUE(figures.contains("13.7")) << "no average speed: " << figures.join(" | ").toStdString();

  // The page's sample charts: the pointer over each shows its values in the athlete's units.
  QStringList tooltips;
  for (ui::ChartView* chart : details->findChildren<ui::ChartView*>()) {
    // Charts that are not shown or have no plot cannot be hovered, so they are passed over.
    if (!JourneyDriver::isShown(chart) || !chart->plot()) continue;
    ASSERT_TRUE(app.moveMouseTo(chart->plot(), chart->plotArea().center()));
    // The timers are fired on each poll so that a tooltip waiting on one can appear. The result is
    // not checked: a chart without a tooltip adds an empty text, and the joined text is judged
    // below.
    app.waitFor([&] {
      app.fireTimers();
      return !chart->trackballTooltipText().isEmpty();
    });
    tooltips << chart->trackballTooltipText();
  }
  const QString shown = tooltips.join(QStringLiteral(" | "));
  // One chart with an imperial unit is enough here. Were every chart passed over, the text would
  // be empty and this check would fail, while the one after it would pass.
  EXPECT_TRUE(shown.contains(QStringLiteral("mph")) || shown.contains(QStringLiteral("/mi"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("km/h")) || shown.contains(QStringLiteral("/km"))) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ImperialUnitsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
