// Home › Add widget › Clock graph: the Integration list offers the user's connected integrations
// besides "All", and the one chosen is what the stored widget shows. A new clock saved as it opens
// keeps the view mode its editor shows and draws the nights (it stored none and drew nothing). A
// clock tile made small keeps
// its legend of average times inside the tile: the clock gives up room, where the legend went
// below the tile's edge.
#include <gtest/gtest.h>

#include <QScrollArea>

#include "common_components/clock_graph/clock_graph_editor.h"
#include "data/vadavuv_database.h"
#include "features/home/controllers/home_dashboards.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_widget.h"
#include "dashboard_widget_steps.h"
#include "features/home/controllers/home_page_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/home_texts.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {
namespace {

class ClockGraphIntegrationJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(ClockGraphIntegrationJourney, TheIntegrationListOffersTheConnectedOnes) {
  JourneyDriver app(GetParam());
  app.backend().addAccount("elina@example.com", "uni-8h", "Elina");
  app.backend().account("elina@example.com")->integrations = {"oura", "garmin"};
  app.backend().backend().route("/api/garmin/data", FakeHttpResponse{200, R"({"data":[]})"});
  // Oura's collections empty too: a failed sync's toast would stand over the phone's add button.
  app.backend().backend().routePrefix("/api/oura/proxy/", [](const FakeHttpRequest&) {
    return FakeHttpResponse{200, R"({"data":[],"next_token":null})"};
  });
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.signIn("elina@example.com", "uni-8h"));
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));

  QStringList offered;
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, l10n::uiText(l10n::HomeText::homeKindClockGraph));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(app.waitForWidget("clockGraphEditor", dialog));
    auto* editor = app.first<ui::components::ClockGraphEditor>(dialog);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(app.waitFor([&] { return editor->integrationLabels().size() == 3; }))
        << editor->integrationLabels().join(", ").toStdString();
    offered = editor->integrationLabels();
    chooseInDropdown(app, test::namedChild<ui::VadavuvDropdownButton>(editor, "clockIntegration"), "Garmin");
    if (::testing::Test::HasFatalFailure()) return;
    const auto* chosen = editor->spec().presentation.as<ui::ClockGraphPresentation>();
    ASSERT_TRUE(chosen && chosen->selectedIntegration) << "the choice did not reach the widget";
    EXPECT_EQ(*chosen->selectedIntegration, "garmin");
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  EXPECT_EQ(offered, QStringList({"All", "Oura", "Garmin"}));

  // The dashboard's widgets hold the choice (a desktop keeps them until the dashboard is saved).
  std::optional<QString> stored;
  for (const auto& w : home->currentDashboardWidgets())
    if (const auto* clock = w.presentation.as<ui::ClockGraphPresentation>()) stored = clock->selectedIntegration;
  ASSERT_TRUE(stored) << "no clock graph added with an integration";
  EXPECT_EQ(*stored, "garmin");
}

// Three nights of the last week, gone to bed at 22:50, 23:00 and 23:10, eight hours each.
void storeThreeNights(JourneyDriver& app) {
  const QDate today = QDate::currentDate();
  for (int i = 1; i <= 3; ++i) {
    const QDateTime bed = QDateTime(today.addDays(-i), QTime(22, 40)).addSecs(600 * i);
    sleep::savePolarEntity(*app.database(),
                           sleep::testing::polarNight(today.addDays(1 - i).toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                           false);
  }
}

// Whether the clock graph shows its legend.
bool clockShowsLegend(const ui::ClockGraphWidget* graph) {
  return JourneyDriver::isShown(graph->findChild<QScrollArea*>(QStringLiteral("clockGraphLegend")));
}

// The clock graph Home shows once it has its legend; null when none comes.
ui::ClockGraphWidget* clockWithLegend(JourneyDriver& app) {
  ui::ClockGraphWidget* graph = nullptr;
  (void)app.waitFor([&] {
    graph = app.window()->findChild<ui::ClockGraphWidget*>();
    return graph && JourneyDriver::isShown(graph) && clockShowsLegend(graph);
  });
  return graph && clockShowsLegend(graph) ? graph : nullptr;
}

TEST_P(ClockGraphIntegrationJourney, ANewClockSavedAsItOpensDrawsTheNightsStartsAndEnds) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeThreeNights(app);
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Home") : app.goBySidebar({"Home"}));
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, l10n::uiText(l10n::HomeText::homeKindClockGraph));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(app.waitForWidget("clockGraphEditor", dialog));
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  std::optional<ui::ClockGraphViewMode> stored;
  for (const auto& w : home->currentDashboardWidgets())
    if (const auto* clock = w.presentation.as<ui::ClockGraphPresentation>()) stored = clock->viewMode;
  EXPECT_EQ(stored, ui::ClockGraphViewMode::sleepStartAndEnd) << "the clock keeps no view mode";
  ui::ClockGraphWidget* graph = clockWithLegend(app);
  ASSERT_TRUE(graph) << "Home's new clock draws no nights";
  EXPECT_EQ(graph->legendTexts(), QStringList({"Start (23:00 avg)", "End (07:00 avg)"}));
}

TEST_P(ClockGraphIntegrationJourney, ASmallClockTileKeepsItsLegendInside) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // The user's clock of the nights' starts and ends, made 4 by 4.
  storeThreeNights(app);
  const QDate today = QDate::currentDate();
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));
  ui::ClockGraphPresentation clock;
  clock.viewMode = ui::ClockGraphViewMode::sleepStartAndEnd;
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = QStringLiteral("nights");
  spec.title = QStringLiteral("Bedtimes");
  spec.presentation = clock;
  spec.data = ui::AnalyticsQueryData{};
  spec.layout.width = 4;
  spec.layout.height = 4;
  spec.timeRange = ui::VadavuvTimeRange{QDateTime(today.addDays(-7), QTime(0, 0)), QDateTime(today, QTime(23, 59)),
                                        ui::VadavuvTimeRangeQuickSelection::custom};
  home->dashboards().add(QStringLiteral("Nights"), {spec});
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Home") : app.goBySidebar({"Home"}));
  ASSERT_TRUE(app.waitFor([&] { return home->selectedDashboardName() == "Nights" && !home->dashboards().isLoading(); }));

  ui::ClockGraphWidget* graph = clockWithLegend(app);
  ASSERT_TRUE(graph) << "Home shows no clock with a legend";
  app.settle();
  EXPECT_EQ(graph->legendTexts(), QStringList({"Start (23:00 avg)", "End (07:00 avg)"}));
  auto* legend = graph->findChild<QScrollArea*>(QStringLiteral("clockGraphLegend"));
  ASSERT_TRUE(legend && legend->widget());
  QWidget* tile = graph->parentWidget();
  while (tile && !qobject_cast<ui::DashboardWidgetWithActionButtons*>(tile)) tile = tile->parentWidget();
  ASSERT_TRUE(tile);
  const int needed = legend->widget()->sizeHint().height();
  const int bottom = legend->mapTo(tile, QPoint(0, 0)).y() + needed;
  EXPECT_TRUE(JourneyDriver::isShown(legend) && legend->height() >= needed && bottom <= tile->height())
      << "the legend needs " << needed << " px down to " << bottom << " in a tile " << tile->height()
      << " high; it was given " << legend->height();
  EXPECT_FALSE(legend->geometry().intersects(graph->findChild<QWidget*>(QStringLiteral("clockGraphCanvas"))->geometry()));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ClockGraphIntegrationJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
