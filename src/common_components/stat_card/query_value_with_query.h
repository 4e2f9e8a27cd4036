#pragma once

#include "utils/observable.h"
#include "common_components/data_display/widget_state_view.h"

#include <memory>
#include <vector>

namespace vadavuv::ui {
class QueryValueWidget;
}

namespace vadavuv::ui::components {

class TextQueryWidgetController;

// The stat card's content: follows its controller and shows the number (or "--"), its data
// point count, a loading indicator or the error text.
class QueryValueWithQuery : public WidgetStateView {
  Q_OBJECT

 public:
  QueryValueWithQuery(std::shared_ptr<TextQueryWidgetController> controller, QWidget* parent = nullptr);
  ~QueryValueWithQuery() override;

  // Miles for the athlete who chose them.
  void setUseImperialUnits(bool imperial);
  ui::QueryValueWidget* display() const { return display_; }

 private:
  void refresh();

  std::shared_ptr<TextQueryWidgetController> controller_;
  std::vector<Subscription> subscriptions_;
  ui::QueryValueWidget* display_;
  bool imperial_ = false;
};

}  // namespace vadavuv::ui::components
