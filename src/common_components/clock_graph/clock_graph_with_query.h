#pragma once

#include "utils/observable.h"
#include "common_components/data_display/widget_state_view.h"

#include <memory>
#include <vector>

namespace vadavuv::ui {
class ClockGraphWidget;
}

namespace vadavuv::ui::components {

class ClockGraphWithQueryController;

// The clock graph tile's content: its controller's loading indicator, error text, "No data to
// display." or the clock graph with its legend.
class ClockGraphWithQuery : public WidgetStateView {
  Q_OBJECT

 public:
  ClockGraphWithQuery(std::shared_ptr<ClockGraphWithQueryController> controller, QWidget* parent = nullptr);
  ~ClockGraphWithQuery() override;

  ui::ClockGraphWidget* graph() const { return graph_; }

 private:
  void refresh();

  std::shared_ptr<ClockGraphWithQueryController> controller_;
  std::vector<Subscription> subscriptions_;
  ui::ClockGraphWidget* graph_;
};

}  // namespace vadavuv::ui::components
