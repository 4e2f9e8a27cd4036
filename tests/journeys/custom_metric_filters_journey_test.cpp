// Settings › Custom Metrics: a formula metric's filters are typed in its form, stored with it,
// shown again when it is edited, and changed there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "common_components/filter/filter_input.h"
#include "common_components/filter/vadavuv_filter_chip.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/screens/custom_metrics/custom_metric_screens.h"
#include "features/settings_pages/settings_custom_metrics_page.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

namespace vadavuv::test {
namespace {

// Takes one metric through its life on the settings page: created with one filter, reopened and
// given a second, then turned into a manual metric that has none. Each stage starts from what the
// last one saved in the same running app, so their order matters. Input goes through the widgets
// that JourneyDriver finds, while results are read back from the repository with stored(). The
// test runs once per window size, and inForm hides whether the form opens in a panel or a sheet.
class CustomMetricFiltersJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // Reads the repository anew on each call, so a waitFor that calls it sees a save as soon as it
  // lands.
  static std::vector<metrics::CustomMetric> stored(JourneyDriver& app) {
    return app.objects().customMetricRepository()->getCustomMetrics();
  }
  // Types one condition into the form's filter field and adds it with the field's button.
  static void addFilter(JourneyDriver& app, metrics::AddOrUpdateCustomMetricView* form, const QString& text) {
    auto* input = app.find<ui::components::FilterInput>(QStringLiteral("metricFilterInput"), form);
    ASSERT_TRUE(input);
    ASSERT_TRUE(app.type(input->field()->editor()->focusTarget(), text));
    // Escape is sent only while a popup is open; without one the key would go to the form itself.
    // Closing the popup first lets the next click reach the commit button.
    if (QApplication::activePopupWidget()) {
      ASSERT_TRUE(app.press(Qt::Key_Escape));
    }
    ASSERT_TRUE(app.click("filterTextCommit", input));
  }
};

TEST_P(CustomMetricFiltersJourney, FiltersAreTypedStoredAndEdited) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Settings"));
    ASSERT_TRUE(app.click("Custom Metrics"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Settings", "Custom Metrics"}));
  }
  auto* page = qobject_cast<settings::SettingsCustomMetricsPage*>(app.waitForWidget("settingsCustomMetricsPage"));
  ASSERT_TRUE(page);
  // Runs `steps` on the widget holding the form, once `open` has brought it up. The steps must end
  // by saving: the wide branch then waits for the controller to report the form closed.
  const auto inForm = [&](const std::function<void()>& open, const std::function<void(QWidget*)>& steps) {
    if (page->isWideLayout()) {
      open();
      QWidget* panel = app.find("customMetricFormPanel", page);
      ASSERT_TRUE(app.waitFor([&] { return app.first<metrics::AddOrUpdateCustomMetricView>(panel) != nullptr; }));
      steps(panel);
      ASSERT_TRUE(app.waitFor([&] { return !page->controller()->formShown(); })) << "the form stays open";
    } else {
      ASSERT_TRUE(app.withModal(open, [&](QWidget* sheet) { steps(sheet); }));
    }
  };

  // This button belongs to the empty list, so the journey has to start with no stored metrics.
  inForm([&] { ASSERT_TRUE(app.click("addFirstMetricButton", page)); },
         [&](QWidget* within) {
           auto* form = app.first<metrics::AddOrUpdateCustomMetricView>(within);
           ASSERT_TRUE(form);
           ASSERT_TRUE(app.type(form->nameField(), "runs_only"));
           addFilter(app, form, "training.type = running");
           EXPECT_EQ(app.find<ui::components::FilterInput>(QStringLiteral("metricFilterInput"), form)->chips().size(), 1u);
           ASSERT_TRUE(app.type(app.find("Metric expression", form), "1"));
           if (QApplication::activePopupWidget()) {
             ASSERT_TRUE(app.press(Qt::Key_Escape));
           }
           ASSERT_TRUE(app.click("Save", form));
         });
  ASSERT_TRUE(app.waitFor([&] { return stored(app).size() == 1; }));
  // Stops the test before the index below could run past an empty list.
  ASSERT_EQ(stored(app)[0].filters.size(), 1u);
  EXPECT_EQ(stored(app)[0].filters[0].metric, "training.type");

  // Edited: the stored condition is there; a second one is added.
  ASSERT_TRUE(app.waitForWidget("custom.runs_only", page));
  inForm([&] { ASSERT_TRUE(app.click(app.find("custom.runs_only", page))); },
         [&](QWidget* within) {
           auto* form = app.first<metrics::AddOrUpdateCustomMetricView>(within);
           ASSERT_TRUE(form);
           // The form was built anew from the store, so this chip comes from the saved condition,
           // not from the earlier typing.
           ASSERT_EQ(app.find<ui::components::FilterInput>(QStringLiteral("metricFilterInput"), form)->chips().size(), 1u);
           EXPECT_EQ(app.find<ui::components::FilterInput>(QStringLiteral("metricFilterInput"), form)->chips()[0]->label(), "training.type = running");
           addFilter(app, form, "hr > 100");
           ASSERT_TRUE(app.click("Save", form));
         });
  // The metric count stays 1 across an edit, so the wait is on its filters going from 1 to 2. The
  // emptiness check comes first to keep [0] valid.
  ASSERT_TRUE(app.waitFor([&] { return !stored(app).empty() && stored(app)[0].filters.size() == 2; }));
  EXPECT_EQ(stored(app)[0].filters[1].metric, "hr");

  // Turned into a manual metric, it keeps no filters.
  inForm([&] { ASSERT_TRUE(app.click(app.find("custom.runs_only", page))); },
         [&](QWidget* within) {
           auto* form = app.first<metrics::AddOrUpdateCustomMetricView>(within);
           ASSERT_TRUE(form);
           // The open list is handled as a modal of its own. Down moves from the first kind to the
           // next and Return takes it, giving index 1.
           ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(app.find<QComboBox>(QStringLiteral("metricType"), form))); },
                                     [&](QWidget*) {
                                       EXPECT_TRUE(app.press(Qt::Key_Down));
                                       EXPECT_TRUE(app.press(Qt::Key_Return));
                                     }));
           ASSERT_EQ(app.find<QComboBox>(QStringLiteral("metricType"), form)->currentIndex(), 1);
           EXPECT_FALSE(app.find("metricFilters", form)) << "no filters for a manual metric";
           ASSERT_TRUE(app.click("Save", form));
         });
  // An empty store does not pass for success here: the metric must still exist, with its two
  // filters gone.
  ASSERT_TRUE(app.waitFor([&] { return !stored(app).empty() && stored(app)[0].filters.empty(); }));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, CustomMetricFiltersJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
