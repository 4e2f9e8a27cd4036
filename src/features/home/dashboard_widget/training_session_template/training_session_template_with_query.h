#pragma once

#include "common_components/data_display/widget_state_view.h"
#include "utils/observable.h"

#include <functional>
#include <memory>
#include <vector>

namespace vadavuv::home {

class TrainingSessionTemplateWithQueryController;

// The template widget's content: the spinner while loading, the error text, "No template data
// available." before the first load, otherwise the view the builder makes from the controller.
class TrainingSessionTemplateWithQuery : public ui::components::WidgetStateView {
  Q_OBJECT

 public:
  using ViewBuilder = std::function<QWidget*(TrainingSessionTemplateWithQueryController&, QWidget* parent)>;

  TrainingSessionTemplateWithQuery(std::shared_ptr<TrainingSessionTemplateWithQueryController> controller,
                                   QWidget* parent = nullptr, ViewBuilder builder = {});
  ~TrainingSessionTemplateWithQuery() override;

  QWidget* view() const { return view_; }

 private:
  void refresh();

  std::shared_ptr<TrainingSessionTemplateWithQueryController> controller_;
  ViewBuilder builder_;
  std::vector<ui::components::Subscription> subscriptions_;
  QWidget* page_;
  QWidget* view_ = nullptr;
};

}  // namespace vadavuv::home
