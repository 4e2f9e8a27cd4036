// Home › Add widget › Clock graph: the Integration list offers the user's connected integrations
// besides "All", and the one chosen is what the stored widget shows.
#include <gtest/gtest.h>

#include "common_components/clock_graph/clock_graph_editor.h"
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

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ClockGraphIntegrationJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
