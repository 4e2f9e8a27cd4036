#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}
namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}

namespace vadavuv::home {

struct DashboardWidgetServices;
struct WidgetContentCallbacks;

// The content of the document's view. The views with a data controller get or create it in
// `controllers` under the document's id (the chart under `controllerTag` when given); nothing here
// deletes a controller.
class WidgetContentRegistry {
 public:
  static QWidget* buildWidgetContent(const DashboardWidgetServices& services, ui::components::WidgetControllerRegistry& controllers,
                                     const ui::VadavuvWidgetSpecV2& spec,
                                     const WidgetContentCallbacks& callbacks,
                                     const std::optional<QString>& controllerTag, bool isFullScreen,
                                     QWidget* parent = nullptr);
};

}  // namespace vadavuv::home
