// Home: a progress calendar of sleep already on the dashboard is opened again by its actions
// menu's "Edit widget" (on a phone after a long press shows the menu's button); its editor starts
// from the stored widget, takes a target, the limit type and the yearly calendar, its preview
// shows the whole year, and Save keeps the same widget with the new settings in the dashboard file.
#include <gtest/gtest.h>

#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::test {
namespace {

class HomeProgressCalendarEditJourney : public ::testing::TestWithParam<QSize> {};

// The stored progress calendars of every dashboard.
std::vector<ui::VadavuvWidgetSpecV2> storedCalendars(JourneyDriver& app) {
  std::vector<ui::VadavuvWidgetSpecV2> out;
  app.fireTimers();
  if (auto dashboards = app.objects().dashboardRepository())
    for (const auto& d : dashboards->loadDashboards())
      for (const auto& w : d.widgets)
        if (w.view() == ui::WidgetView::progressCalendar) out.push_back(w);
  return out;
}

// The most days one of the progress calendars inside `within` shows.
std::size_t shownDays(JourneyDriver& app, QWidget* within) {
  std::size_t best = 0;
  for (QWidget* w : app.findAll("progressCalendarWidget", within))
    if (auto* calendar = qobject_cast<ui::ProgressCalendarWidget*>(w)) best = std::max(best, calendar->shownDays().size());
  return best;
}

TEST_P(HomeProgressCalendarEditJourney, AStoredCalendarIsEditedToAYearlyTargetAndKeptAsTheSameWidget) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Last week's nights.
  for (int d = 0; d < 7; ++d) {
    const QDate morning = QDate::currentDate().addDays(-d);
    const QDateTime bed(morning.addDays(-1), QTime(23, 0));
    sleep::savePolarEntity(*app.database(), sleep::testing::polarNight(morning.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                           false);
  }
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading(); }));

  // The calendar as an earlier day left it: added with its metric and stored.
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Progress Calendar");
    if (HasFatalFailure()) return;
    auto* editor = app.waitForWidget("progressCalendarEditor", dialog);
    ASSERT_TRUE(editor);
    pickMetric(app, app.find("metricField", app.find("progressCalendarMetric", editor)), "sleep.duration");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  app.settle();
  if (controller->dashboards().isEditMode() && app.find("editDashboardButton")) {
    ASSERT_TRUE(app.click("editDashboardButton"));
  }
  ASSERT_TRUE(app.waitFor([&] { return storedCalendars(app).size() == 1; })) << "the calendar was not stored";
  const QString id = storedCalendars(app).front().id;
  app.settle();

  // Its actions menu: under the pointer on the desktop, after a long press on a phone.
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  auto* tile = app.first<ui::DashboardWidgetWithActionButtons>(home);
  ASSERT_TRUE(tile) << "the dashboard shows no widget tile";
  QWidget* actions = showTileActions(app, tile);
  ASSERT_TRUE(actions) << "the widget shows no actions button";
  ASSERT_TRUE(app.withModals(
      [&] { ASSERT_TRUE(app.click(actions)); },
      {[&](QWidget* menu) { ASSERT_TRUE(app.click("Edit widget", menu)); },
       [&](QWidget* dialog) {
         EXPECT_TRUE(app.find("Edit Widget", dialog)) << "the dialog is not the edit form";
         auto* editor = app.waitForWidget("progressCalendarEditor", dialog);
         ASSERT_TRUE(editor) << "the stored calendar opens no progress calendar editor";
         // It starts from the stored widget.
         auto* target = app.find("progressCalendarTarget", editor);
         ASSERT_TRUE(target);
         auto* targetField = target->findChild<ui::VadavuvDenseTextField*>();
         ASSERT_TRUE(targetField);
         EXPECT_EQ(targetField->text(), "0.0");
         EXPECT_EQ(app.find<ui::VadavuvDropdownButton>("progressCalendarType", editor)->shownText(), "Monthly");
         // A target of 7.5, entered with Enter; more than it; a yearly calendar, whose preview
         // shows the whole year.
         ASSERT_TRUE(app.type(targetField, "7.5"));
         ASSERT_TRUE(app.press(Qt::Key_Return));
         chooseInDropdown(app, app.find("progressCalendarLimitType", editor), "moreThan");
         if (HasFatalFailure()) return;
         chooseInDropdown(app, app.find("progressCalendarType", editor), "Yearly");
         if (HasFatalFailure()) return;
         EXPECT_TRUE(app.waitFor([&] {
           auto* preview = app.find("widgetPreview", dialog);
           return preview && shownDays(app, preview) >= 365;
         })) << "the preview does not show the year";
         ASSERT_TRUE(app.click("widgetDialogSave", dialog));
       }}));
  app.settle();
  if (controller->dashboards().isEditMode() && app.find("editDashboardButton")) {
    ASSERT_TRUE(app.click("editDashboardButton"));
  }

  const auto saved = [&]() -> std::optional<ui::ProgressCalendarPresentation> {
    const auto calendars = storedCalendars(app);
    if (calendars.size() != 1 || calendars.front().id != id) return std::nullopt;
    const auto* p = calendars.front().presentation.as<ui::ProgressCalendarPresentation>();
    return p ? std::optional(*p) : std::nullopt;
  };
  ASSERT_TRUE(app.waitFor([&] { return saved() && saved()->calendarType == ui::CalendarType::yearly; }))
      << storedCalendars(app).size() << " calendars stored, the edited one not yearly";
  EXPECT_EQ(saved()->target, 7.5);
  EXPECT_EQ(saved()->limitType, std::optional(ui::LimitType::moreThan));
  const auto calendars = storedCalendars(app);  // kept: the query is read from it
  const auto* query = calendars.front().data.analyticsQuery();
  ASSERT_TRUE(query && query->metrics.size() == 1);
  EXPECT_EQ(query->metrics.front().metric, "sleep.duration") << "the edit lost the metric";
  EXPECT_TRUE(app.waitFor([&] { return shownDays(app, home) >= 365; })) << "the dashboard's calendar does not show the year";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeProgressCalendarEditJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
