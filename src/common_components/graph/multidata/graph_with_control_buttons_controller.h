#pragma once

#include "utils/observable.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/widget_enums.h"

#include <QString>

#include <memory>
#include <vector>

namespace vadavuv::platform {
class PreferencesStore;
}
namespace vadavuv::ui {
struct GraphConfiguration;
}

namespace vadavuv::ui::components {

// The correlations switch as the frame hands it to the configuration.
struct GraphCorrelationState {
  bool showCorrelations = false;
  CorrelationMode correlationMode = CorrelationMode::none;
  std::vector<QString> selectedCorrelationMetrics;
};

// The view state of one graph frame of the metrics page: whether its metric list is shown (one
// preference for every frame), the graph-specific filters being edited, and the correlations
// switch. The graph itself lives with the host.
class GraphWithControlButtonsController {
 public:
  // Without a store the expanded state lives in memory only.
  GraphWithControlButtonsController(std::vector<VadavuvFilter> initialFilters,
                                    std::shared_ptr<platform::PreferencesStore> preferences);

  static QString preferenceKey();

  Observable<bool> isVariableListExpanded{true};
  Observable<std::vector<VadavuvFilter>> filters;
  Observable<bool> showCorrelations{false};
  Observable<CorrelationMode> correlationMode{CorrelationMode::none};
  Observable<std::vector<QString>> selectedCorrelationMetrics;

  // Flips the list at once and stores the new value.
  void toggleVariableList();
  void onFiltersChanged(std::vector<VadavuvFilter> newFilters);
  static bool canShowCorrelations(const std::vector<QString>& distinctMetrics);
  GraphCorrelationState getCorrelationState() const;
  // On: heatmap, the selected metrics kept. Off: none, the selected metrics emptied.
  void toggleCorrelations();
  // Follows the configuration last drawn (its own correlation mode is not read).
  void initializeCorrelationState(const GraphConfiguration& configuration);

 private:
  void loadSavedState();

  std::shared_ptr<platform::PreferencesStore> preferences_;
};

}  // namespace vadavuv::ui::components
