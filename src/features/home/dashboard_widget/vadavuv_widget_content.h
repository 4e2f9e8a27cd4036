#pragma once

#include "features/home/dashboard_widget/dashboard_widget_services.h"

#include "utils/json.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}

namespace vadavuv::home {

// The inside of a dashboard tile: the content of the document's view (WidgetContentRegistry) with
// the handler that opens a selected row or point in a detail view.
class VadavuvWidgetContent : public QWidget {
  Q_OBJECT

 public:
  VadavuvWidgetContent(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers,
                         ui::VadavuvWidgetSpecV2 spec, bool isFullScreen = false,
                         std::optional<QString> controllerTag = std::nullopt, QWidget* parent = nullptr);

  const ui::VadavuvWidgetSpecV2& widgetSpec() const { return spec_; }
  // Builds the content again for another document; an equal document keeps the content.
  void setWidgetSpec(const ui::VadavuvWidgetSpecV2& spec);
  QWidget* content() const { return content_; }

  // Opens what the data point stands for: a training session (training tables, maps, session
  // samples), a night (sleep tables, through `openSleepRow`); anything else opens nothing.
  static void openWidgetSubDataPointInDetail(const DashboardWidgetServices& services, const ui::VadavuvWidgetSpecV2& spec,
                                             const Json& dataPoint);

 private:
  void rebuild();

  DashboardWidgetServices services_;
  ui::components::WidgetControllerRegistry& controllers_;
  ui::VadavuvWidgetSpecV2 spec_;
  bool isFullScreen_;
  std::optional<QString> controllerTag_;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
};

}  // namespace vadavuv::home
