#pragma once

#include <QWidget>

#include <memory>

namespace vadavuv::ui {
class FlowLayout;
class VadavuvWidgetTimeRangePickerWithSettings;
}  // namespace vadavuv::ui

namespace vadavuv::metrics {

class MetricsPageController;
struct SavedView;

// The metrics page's row of commands, wrapping where the width runs out: the assistant
// ("metricsAssistant", when there is one), "Add graph", the saved views (their picker, delete,
// save and update, or why there are none), the layout switch (not on a phone-sized window) and
// the page's time range. Rebuilt whenever what it offers changes.
class MetricsActionRow : public QWidget {
  Q_OBJECT

 public:
  MetricsActionRow(std::shared_ptr<MetricsPageController> controller, bool withAssistant, QWidget* parent);

  void rebuild();
  // Whether it was built for a phone-sized window.
  bool builtForPhone() const { return phone_; }
  ui::VadavuvWidgetTimeRangePickerWithSettings* timeRange() const { return picker_; }

 private:
  void addViewCommands();
  void showSaveViewDialog();
  void showDeleteViewDialog(const SavedView& view);
  void pressUpdateView();

  std::shared_ptr<MetricsPageController> controller_;
  bool withAssistant_;
  ui::FlowLayout* flow_;
  ui::VadavuvWidgetTimeRangePickerWithSettings* picker_ = nullptr;
  bool phone_ = false;
};

}  // namespace vadavuv::metrics
