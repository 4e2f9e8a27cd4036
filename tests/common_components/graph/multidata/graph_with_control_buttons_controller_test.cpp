/*
 * Drives the controller of a graph frame without any widget: it is built from a filter list and a
 * preferences store, then toggled, and its state is read back. The expanded state of the variable
 * list also goes to the store, so a later controller over the same store starts from it.
 * Correlation settings and pending filters are read back from the controller itself.
 */
#include <gtest/gtest.h>

#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "platform/settings_preferences_store.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

namespace vadavuv::ui::components {
namespace {

// A store whose writes fail: the toggled value must stay in memory.
class RefusingPreferences : public platform::InMemoryPreferencesStore {
 public:
  bool setBool(const QString&, bool) override { return false; }
};

TEST(GraphWithControlButtonsControllerTest, ExpandedStateStartsFromThePreferenceSharedByEveryGraph) {
  // The store is empty at first, and a missing preference counts as expanded.
  auto store = std::make_shared<platform::InMemoryPreferencesStore>();
  GraphWithControlButtonsController first({}, store);
  EXPECT_TRUE(first.isVariableListExpanded());
  first.toggleVariableList();
  EXPECT_FALSE(first.isVariableListExpanded());
  EXPECT_EQ(store->getBool(GraphWithControlButtonsController::preferenceKey()), false);
  EXPECT_TRUE(GraphWithControlButtonsController::preferenceKey().endsWith(QStringLiteral("variable_list_expanded")));

  // Has to be built after the toggle: it shares nothing with the first controller but the store,
  // so starting collapsed proves the value was read from there.
  GraphWithControlButtonsController later({}, store);
  EXPECT_FALSE(later.isVariableListExpanded());
}

TEST(GraphWithControlButtonsControllerTest, AFailedWriteKeepsTheToggledValue) {
  GraphWithControlButtonsController controller({}, std::make_shared<RefusingPreferences>());
  controller.toggleVariableList();
  EXPECT_FALSE(controller.isVariableListExpanded());
}

TEST(GraphWithControlButtonsControllerTest, CorrelationSwitchFollowsTheConfigurationAndClearsMetricsWhenOff) {
  // A null store is accepted; the correlation state does not need one.
  GraphWithControlButtonsController controller({}, nullptr);
  GraphConfiguration config;
  config.showCorrelations = true;
  config.correlationMode = CorrelationMode::none;  // not read: the switch decides the mode
  config.selectedCorrelationMetrics = {QStringLiteral("A"), QStringLiteral("B")};
  controller.initializeCorrelationState(config);
  EXPECT_EQ(controller.correlationMode(), CorrelationMode::heatmap);

  controller.toggleCorrelations();
  auto off = controller.getCorrelationState();
  EXPECT_FALSE(off.showCorrelations);
  EXPECT_EQ(off.correlationMode, CorrelationMode::none);
  EXPECT_TRUE(off.selectedCorrelationMetrics.empty());

  // Selecting while the switch is off shows that only turning off clears the metrics: turning on
  // again keeps C.
  controller.selectedCorrelationMetrics.set({QStringLiteral("C")});
  controller.toggleCorrelations();
  const auto on = controller.getCorrelationState();
  EXPECT_TRUE(on.showCorrelations);
  EXPECT_EQ(on.correlationMode, CorrelationMode::heatmap);
  EXPECT_EQ(on.selectedCorrelationMetrics, std::vector<QString>{QStringLiteral("C")});
}

TEST(GraphWithControlButtonsControllerTest, PendingFiltersStartAsACopyAndChangeOnlyThroughTheEditor) {
  VadavuvFilter filter;
  filter.metric = QStringLiteral("training.type");
  GraphWithControlButtonsController controller({filter}, nullptr);
  ASSERT_EQ(controller.filters().size(), 1u);
  // An empty list is a valid edit and removes the filter the controller started with.
  controller.onFiltersChanged({});
  EXPECT_TRUE(controller.filters().empty());
  // The limit is two metrics: one has nothing to be correlated with.
  EXPECT_FALSE(GraphWithControlButtonsController::canShowCorrelations({QStringLiteral("a")}));
  EXPECT_TRUE(GraphWithControlButtonsController::canShowCorrelations({QStringLiteral("a"), QStringLiteral("b")}));
}

}  // namespace
}  // namespace vadavuv::ui::components
