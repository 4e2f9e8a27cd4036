#pragma once

#include "common_components/data_display/widget_state_view.h"
#include "utils/observable.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace vadavuv::ui {
class BasicCalendarWidget;
}

namespace vadavuv::home {

class BasicCalendarQueryController;

// The basic calendar's content: the spinner while loading, the error text, else the calendar of
// the controller's period; its arrows ask the controller for the next or previous one.
class BasicCalendarWithQuery : public ui::components::WidgetStateView {
  Q_OBJECT

 public:
  explicit BasicCalendarWithQuery(std::shared_ptr<BasicCalendarQueryController> controller, QWidget* parent = nullptr);
  ~BasicCalendarWithQuery() override;
  ui::BasicCalendarWidget* calendar() const { return calendar_; }

 private:
  void refresh();

  std::shared_ptr<BasicCalendarQueryController> controller_;
  std::vector<ui::components::Subscription> subscriptions_;
  QWidget* page_;
  ui::BasicCalendarWidget* calendar_ = nullptr;
  // The open popup whose closing shows the data that came while it was open.
  QPointer<QWidget> waitingOn_;
};

}  // namespace vadavuv::home
