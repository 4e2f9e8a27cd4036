#pragma once

#include "features/home/dashboard_widget/dashboard_widget_services.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}

namespace vadavuv::home {

inline constexpr const char* kCannotEditWidgetText = "Can't edit this widget";

// The manual editor of the working copy's view; every edit goes to `onWidgetChanged` as a whole
// new document. The editor is made again only for another widget id or view, so typing keeps
// its state; a document from outside (the assistant, a type switch) is handed to it.
class WidgetManualEditSection : public QWidget {
  Q_OBJECT

 public:
  using OnWidgetChanged = std::function<void(const ui::VadavuvWidgetSpecV2&)>;

  WidgetManualEditSection(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, ui::VadavuvWidgetSpecV2 widget, OnWidgetChanged onWidgetChanged,
                          QWidget* parent = nullptr);

  void setWidget(const ui::VadavuvWidgetSpecV2& widget);
  QWidget* editor() const { return editor_; }
  // An editor that scrolls its own sections is at least this tall: where the page around it
  // scrolls too (a phone), it would otherwise get only the band left under the preview.
  void setScrollingEditorMinimumHeight(int height);

 private:
  void rebuild();
  void report(const ui::VadavuvWidgetSpecV2& spec);

  DashboardWidgetServices services_;
  ui::components::WidgetControllerRegistry& controllers_;
  ui::VadavuvWidgetSpecV2 widget_;
  OnWidgetChanged onWidgetChanged_;
  QVBoxLayout* layout_;
  QWidget* editor_ = nullptr;
  QPointer<QWidget> scrollingEditor_;
  int scrollingEditorMinimumHeight_ = 0;
  std::function<void(const ui::VadavuvWidgetSpecV2&)> handOver_;
};

// The live preview: the dashboard tile of the working copy under the preview tag, or the
// loading indicator while the view's controller is not registered yet. With a highlight level
// above 0 it is drawn with a glowing border.
class PreviewWidgetWrapper : public QWidget {
  Q_OBJECT

 public:
  PreviewWidgetWrapper(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, QWidget* parent = nullptr);

  void setWidget(const ui::VadavuvWidgetSpecV2& widget, const QString& controllerTag);
  bool showsLoading() const;
  QWidget* tile() const;
  void setHighlight(double level);
  double highlight() const { return highlight_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DashboardWidgetServices services_;
  ui::components::WidgetControllerRegistry& controllers_;
  QStackedLayout* stack_;
  QWidget* loading_;
  QWidget* tile_ = nullptr;
  std::optional<QString> tileTag_;
  double highlight_ = 0;
};

}  // namespace vadavuv::home
