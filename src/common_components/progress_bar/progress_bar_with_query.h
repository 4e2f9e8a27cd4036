#pragma once

#include "utils/observable.h"
#include "common_components/data_display/widget_state_view.h"

#include <memory>
#include <vector>

namespace vadavuv::ui {
class ProgressBarWidget;
class CircularProgressWidget;
}

namespace vadavuv::ui::components {

class ProgressBarController;

// The progress widget's content: a bar, or a ring of diameter 120 and width 12 with the
// percentage, from its controller's value and target; the spinner while loading, the error text,
// or "No progress data available" until a metric and a target are known.
class ProgressBarWithQuery : public WidgetStateView {
  Q_OBJECT

 public:
  ProgressBarWithQuery(std::shared_ptr<ProgressBarController> controller, QWidget* parent = nullptr);
  ~ProgressBarWithQuery() override;

  ui::ProgressBarWidget* bar() const { return bar_; }
  ui::CircularProgressWidget* ring() const { return ring_; }
  bool showsRing() const;

 private:
  void refresh();

  std::shared_ptr<ProgressBarController> controller_;
  std::vector<Subscription> subscriptions_;
  QWidget* page_;
  ui::ProgressBarWidget* bar_;
  ui::CircularProgressWidget* ring_;
};

}  // namespace vadavuv::ui::components
