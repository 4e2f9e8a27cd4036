/*
 * Keeps the view state of a graph frame in observables and moves it between the preference store,
 * the graph's configuration and the user's toggles. The constructor reads the saved list state
 * once, and each list toggle writes it back. The correlation observables are loaded from a
 * configuration, flipped as a group and read back as one struct. Standard exceptions from the
 * store are logged here and do not reach the caller.
 */
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"

#include "platform/preferences_store.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <exception>

namespace vadavuv::ui::components {

GraphWithControlButtonsController::GraphWithControlButtonsController(
    std::vector<VadavuvFilter> initialFilters, std::shared_ptr<platform::PreferencesStore> preferences)
    : filters(std::move(initialFilters)), preferences_(std::move(preferences)) {
  loadSavedState();
}

QString GraphWithControlButtonsController::preferenceKey() {
  return namespacedStorageName(QStringLiteral("variable_list_expanded"));
}

void GraphWithControlButtonsController::loadSavedState() {
  if (!preferences_) return;
  try {
    // The condition tests whether a value is stored, not what it is: a stored false collapses the
    // list, while a missing entry leaves the default of true.
    if (const auto stored = preferences_->getBool(preferenceKey())) isVariableListExpanded.set(*stored);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading variable list expansion state: ") + QString::fromUtf8(e.what()));
  }
}

void GraphWithControlButtonsController::toggleVariableList() {
  const bool expanded = !isVariableListExpanded();
  isVariableListExpanded.set(expanded);
  if (!preferences_) return;
  // A refused write and an exception end in the same log line; the list stays flipped either way.
  QString failure;
  try {
    if (!preferences_->setBool(preferenceKey(), expanded)) failure = QStringLiteral("the store refused the value");
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (!failure.isEmpty()) getLogger().error(QStringLiteral("Error saving variable list expansion state: ") + failure);
}

void GraphWithControlButtonsController::onFiltersChanged(std::vector<VadavuvFilter> newFilters) {
  filters.set(std::move(newFilters));
}

bool GraphWithControlButtonsController::canShowCorrelations(const std::vector<QString>& distinctMetrics) {
  // Counts entries without comparing them, so the caller must remove duplicates first: one metric
  // gives false, two give true.
  return distinctMetrics.size() >= 2;
}

GraphCorrelationState GraphWithControlButtonsController::getCorrelationState() const {
  return GraphCorrelationState{showCorrelations(), correlationMode(), selectedCorrelationMetrics()};
}

void GraphWithControlButtonsController::toggleCorrelations() {
  const bool on = !showCorrelations();
  showCorrelations.set(on);
  correlationMode.set(on ? CorrelationMode::heatmap : CorrelationMode::none);
  if (!on) selectedCorrelationMetrics.set({});
}

void GraphWithControlButtonsController::initializeCorrelationState(const GraphConfiguration& configuration) {
  showCorrelations.set(configuration.showCorrelations);
  correlationMode.set(configuration.showCorrelations ? CorrelationMode::heatmap : CorrelationMode::none);
  selectedCorrelationMetrics.set(configuration.selectedCorrelationMetrics);
}

}  // namespace vadavuv::ui::components
