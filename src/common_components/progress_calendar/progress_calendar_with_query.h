#pragma once

#include "common_components/data_display/widget_state_view.h"
#include "utils/observable.h"

#include <functional>
#include <memory>
#include <vector>

namespace vadavuv::ui {
class ProgressCalendarWidget;
}

namespace vadavuv::ui::components {

class ProgressCalendarWithQueryController;

// The progress calendar's content: the spinner while loading, the error text, else the calendar
// of the controller's period; its navigation asks the controller for the new period.
class ProgressCalendarWithQuery : public WidgetStateView {
  Q_OBJECT

 public:
  explicit ProgressCalendarWithQuery(std::shared_ptr<ProgressCalendarWithQueryController> controller,
                                     QWidget* parent = nullptr);
  ~ProgressCalendarWithQuery() override;

  ui::ProgressCalendarWidget* calendar() const { return calendar_; }

 private:
  void refresh();

  std::shared_ptr<ProgressCalendarWithQueryController> controller_;
  std::vector<Subscription> subscriptions_;
  QWidget* page_;
  ui::ProgressCalendarWidget* calendar_ = nullptr;
  bool refreshQueued_ = false;
};

}  // namespace vadavuv::ui::components
