#pragma once

#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QVariantAnimation;
class QWidget;

namespace vadavuv::ui::components {
class AbstractVadavuvWidgetController;
class WidgetControllerRegistry;
}  // namespace vadavuv::ui::components
namespace vadavuv::ui {
class VadavuvDropdownButton;
}

namespace vadavuv::home {

// The widget dialog's preview controllers in the registry, each under its widget's id; the
// dashboard's own controllers are never among them.
class WidgetPreviewControllers {
 public:
  WidgetPreviewControllers(const DashboardWidgetServices& services, ui::components::WidgetControllerRegistry& registry);

  ui::components::WidgetControllerRegistry& registry() const { return registry_; }
  std::shared_ptr<ui::components::AbstractVadavuvWidgetController> find(const QString& id) const;
  // A fresh controller for the document's kind, replacing one under the same id.
  void registerFor(const ui::VadavuvWidgetSpecV2& spec);
  // The registered controller takes the document as an edit of what it shows.
  void syncWith(const ui::VadavuvWidgetSpecV2& spec);
  void release(const QString& id);

 private:
  const DashboardWidgetServices& services_;
  ui::components::WidgetControllerRegistry& registry_;
};

// The preview's glow after the assistant changed the widget: a pulse of a second, off after
// three. `show` gets each strength, 0 when it ends.
class PreviewHighlight : public QObject {
 public:
  PreviewHighlight(std::function<void(double)> show, QObject* parent);

  bool isOn() const { return on_; }
  // The strength now, 0 when off.
  double strength() const;
  void start();

 private:
  std::function<void(double)> show_;
  QVariantAnimation* pulse_;
  QTimer* end_;
  bool on_ = false;
};

// The type drop-down: the views offered beside the selected one, made again when that list
// changes. A choice is reported through `onChosen`.
class WidgetTypeChoice {
 public:
  explicit WidgetTypeChoice(std::function<void(ui::WidgetView)> onChosen);

  QWidget* build(QWidget* parent, bool fullWidth, ui::WidgetView selected);
  // The drop-down went with the layout that held it.
  void forget() { box_ = nullptr; }
  // Shows `selected`, replacing the drop-down in its layout when the views offered changed.
  void follow(ui::WidgetView selected, bool fullWidth);

 private:
  std::function<void(ui::WidgetView)> onChosen_;
  ui::VadavuvDropdownButton* box_ = nullptr;
  std::vector<ui::WidgetView> views_;
};

}  // namespace vadavuv::home
