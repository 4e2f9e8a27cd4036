// Readiness and stress are dashboard widgets and a day's activity is its details: a new user who
// types the word into the palette finds a way to them, and what the palette adds is kept.
#include <gtest/gtest.h>

#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/home/controllers/home_page_controller.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QApplication>

namespace vadavuv::test {
namespace {

// Picks a palette entry for each of three words in one running app and polls until its effect
// appears. The first two must turn up as widgets in the stored dashboards, the third as a shown
// widget in some window.
class PaletteWellnessJourney : public ::testing::TestWithParam<QSize> {};

// The stored widgets of every dashboard.
std::vector<ui::VadavuvWidgetSpecV2> storedWidgets(JourneyDriver& app) {
  std::vector<ui::VadavuvWidgetSpecV2> out;
  // Pending timers are fired before each read, so a save waiting on one need not be waited out.
  // Without a repository the list stays empty and the callers keep polling.
  app.fireTimers();
  if (auto dashboards = app.objects().dashboardRepository())
    for (const auto& d : dashboards->loadDashboards())
      for (const auto& w : d.widgets) out.push_back(w);
  return out;
}

TEST_P(PaletteWellnessJourney, TheWordsStressReadinessAndActivityLeadSomewhere) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  // Nothing is added until the dashboards have finished loading.
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));

  ASSERT_TRUE(app.goByPalette("readiness", "Add Readiness widget"));
  ASSERT_TRUE(app.waitFor([&] {
    for (const auto& w : storedWidgets(app))
      if (w.view() == ui::WidgetView::readiness) return true;
    return false;
  })) << "no readiness widget stored";
  app.settle();

  ASSERT_TRUE(app.goByPalette("stress", "Add Daily stress graph"));
  ASSERT_TRUE(app.waitFor([&] {
    for (const auto& w : storedWidgets(app)) {
      const auto* query = w.data.analyticsQuery();
      // The order of the checks matters: the query can be null and its metrics empty, and front()
      // on an empty container is undefined. Only the first metric is compared, so a chart with
      // stress second would not count.
      if (w.view() == ui::WidgetView::chart && query && !query->metrics.empty() &&
          query->metrics.front().metric == "stress.stress_high")
        return true;
    }
    return false;
  })) << "no stress graph stored";
  app.settle();

  ASSERT_TRUE(app.goByPalette("activity", "Open today's activity"));
  ASSERT_TRUE(app.waitFor([&] {
    // Every shown window is searched, so the details may open inside the main window or in one of
    // their own that has a shown parent.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!JourneyDriver::isShown(top)) continue;
      for (QWidget* w : top->findChildren<QWidget*>())
        if (JourneyDriver::isShown(w) && w->objectName() == "activityDetailsWithQuery") return true;
    }
    return false;
  })) << "today's activity did not open";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PaletteWellnessJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
