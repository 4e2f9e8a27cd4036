#pragma once

#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/home/widget_add/widget_dialog_parts.h"

#include "features/dashboard/data/dashboard.h"
#include "utils/json.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}

namespace vadavuv::home {

class PreviewWidgetWrapper;
class SegmentedChoice;
class WidgetManualEditSection;

// The one screen that creates and edits dashboard widgets: a working copy with a live preview,
// the manual editor of its view and the assistant chat. The preview runs on controllers of its
// own ("preview_" + the widget id, or a new widget's own id); they are released on save, cancel,
// a type switch and when the dialog goes, and the dashboard's controllers are never touched.
// Nothing is stored here: `onSave` receives the finished widget. Its parts hold the preview's
// controllers, the preview's highlight and the type drop-down.
class AddEditWidgetDialog : public QWidget {
  Q_OBJECT

 public:
  using OnSave = std::function<void(const ui::VadavuvWidgetSpecV2&)>;

  AddEditWidgetDialog(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, std::optional<ui::VadavuvWidgetSpecV2> initialWidget, OnSave onSave,
                      std::function<void()> onCancel, std::optional<int> laneIndex = std::nullopt,
                      std::optional<int> sectionIndex = std::nullopt, bool isDialog = true, QWidget* parent = nullptr);
  ~AddEditWidgetDialog() override;

  // Runs the dialog modally over `context` (80 % × 90 % of the window; the whole window on
  // phone-sized ones) and returns the saved widget, nothing when cancelled.
  static std::optional<ui::VadavuvWidgetSpecV2> showModal(QWidget* context, DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers,
                                                          std::optional<ui::VadavuvWidgetSpecV2> initialWidget,
                                                          std::optional<int> laneIndex = std::nullopt,
                                                          std::optional<int> sectionIndex = std::nullopt);

  const ui::VadavuvWidgetSpecV2& currentWidget() const { return current_; }
  bool isNewWidget() const { return isNewWidget_; }
  dashboard::LayoutMode layoutMode() const { return mode_; }
  void setSelectedTabIndex(int index);
  void setAiChatCollapsed(bool collapsed);
  PreviewWidgetWrapper* preview() const { return preview_; }
  // The views the type drop-down offers, in its order.

  // The type drop-down's choice: the view's defaults under the same identity and position.
  void handleTypeChanged(ui::WidgetView view);
  // A manual editor's new document.
  void onWidgetChanged(const ui::VadavuvWidgetSpecV2& spec);
  // Makes the given document the working copy under the working id, swapping or updating the preview
  // controller.
  void transitionToWidget(const ui::VadavuvWidgetSpecV2& spec);
  void handleSave();
  void handleCancel();

  // The assistant's "create_or_update_dashboard_widget", answered here: merged into the working
  // copy and previewed; the result map says what happened. Never throws.
  Json handleCreateOrUpdateWidgetFromAi(const Json& arguments);
  // "Apply changes to widget" on a widget the assistant drew; false (with a message) when refused.
  bool acceptRenderedWidget(const Json& renderedSpec);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh(bool handEditor);
  void buildLayout();

  DashboardWidgetServices services_;
  WidgetPreviewControllers controllers_;
  OnSave onSave_;
  std::function<void()> onCancel_;
  std::optional<int> laneIndex_;
  std::optional<int> sectionIndex_;
  bool isDialog_;
  bool isNewWidget_;
  // A new widget's title follows its type and first metric until the user names it.
  bool titleIsDefault_ = false;
  // The titles it was given so: an editor holding an older copy hands one back unchanged.
  QSet<QString> defaultTitles_;
  bool finished_ = false;
  ui::VadavuvWidgetSpecV2 current_;
  ui::WidgetView selectedView_;
  int tab_ = 0;
  bool aiCollapsed_ = false;
  dashboard::LayoutMode mode_ = dashboard::LayoutMode::wide;
  bool built_ = false;

  QVBoxLayout* root_;
  QWidget* body_ = nullptr;
  QLabel* title_ = nullptr;
  WidgetTypeChoice typeChoice_;
  WidgetManualEditSection* manual_ = nullptr;
  PreviewWidgetWrapper* preview_ = nullptr;
  PreviewHighlight* highlight_;
};

}  // namespace vadavuv::home
