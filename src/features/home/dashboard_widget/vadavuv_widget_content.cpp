/*
 * Holds the inner widget of a dashboard tile and replaces it whenever the spec changes. rebuild
 * asks WidgetContentRegistry for the content that fits the spec and gives it a callback for
 * selected data points. That callback leads to openWidgetSubDataPointInDetail, which chooses
 * between the sleep and the training session openers in the services.
 */
#include "features/home/dashboard_widget/vadavuv_widget_content.h"

#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "features/home/dashboard_widget/widgets/widget_content_registry.h"
#include "utils/util.h"

#include <QVBoxLayout>

namespace vadavuv::home {

VadavuvWidgetContent::VadavuvWidgetContent(DashboardWidgetServices services,
                                               ui::components::WidgetControllerRegistry& controllers,
                                               ui::VadavuvWidgetSpecV2 spec,
                                               bool isFullScreen, std::optional<QString> controllerTag,
                                               QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      controllers_(controllers),
      spec_(std::move(spec)),
      isFullScreen_(isFullScreen),
      controllerTag_(std::move(controllerTag)) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void VadavuvWidgetContent::setWidgetSpec(const ui::VadavuvWidgetSpecV2& spec) {
  // Keeping the content for an equal spec also keeps its state, such as a scroll position, which a
  // rebuild would lose.
  if (spec == spec_) return;
  spec_ = spec;
  rebuild();
}

void VadavuvWidgetContent::rebuild() {
  if (content_) {
    layout_->removeWidget(content_);
    // deleteLater leaves the old widget alive until control returns to the event loop; hiding it
    // keeps it from showing beside the new one until then.
    content_->hide();
    content_->deleteLater();
  }
  WidgetContentCallbacks callbacks;
  // The callback holds its own copy of the services rather than `this`, so it does not depend on
  // this widget's lifetime.
  callbacks.onOpenDataPoint = [services = services_](const ui::VadavuvWidgetSpecV2& spec, const Json& dataPoint) {
    openWidgetSubDataPointInDetail(services, spec, dataPoint);
  };
  content_ = WidgetContentRegistry::buildWidgetContent(services_, controllers_, spec_, callbacks, controllerTag_, isFullScreen_, this);
  layout_->addWidget(content_);
}

void VadavuvWidgetContent::openWidgetSubDataPointInDetail(const DashboardWidgetServices& services,
                                                            const ui::VadavuvWidgetSpecV2& spec, const Json& dataPoint) {
  const WidgetDataPointOpens opens = widgetKind(spec.view()).dataPoint;
  if (opens == WidgetDataPointOpens::nothing) return;
  // A sleep row opens its night by id and provider (the row need not hold the whole record).
  if (opens == WidgetDataPointOpens::tableRow && ui::components::listWidgetDomainTypeFromSpec(spec) == db::DomainType::sleep) {
    if (services.openSleepRow) services.openSleepRow(dataPoint);
    // Returns even without a sleep opener, so that a sleep row's id is not taken for a training
    // session's id below.
    return;
  }
  const std::optional<QString> id = getIdFromDataPoint(dataPoint);
  // A point without an id opens nothing.
  if (!id) return;
  if (services.openTrainingSession) services.openTrainingSession(*id);
}

}  // namespace vadavuv::home

#include "moc_vadavuv_widget_content.cpp"
