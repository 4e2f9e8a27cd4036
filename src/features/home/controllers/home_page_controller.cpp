/*
 * Ties the home page's parts together: a due sign-in reload loads the dashboards, and a change of
 * stored data goes to the widgets' refresh. Opening clears the state and starts a load, and
 * closing stops the parts that could still act later.
 */
#include "features/home/controllers/home_page_controller.h"

#include "features/home/assistant/overlay_manager.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::home {

HomePageController::HomePageController(HomePageServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), overlayManager_(new OverlayManager(this)) {
  connect(signInReload_, &HomeSignInReload::reloadDue, dashboards_, &HomeDashboards::load);
  // The member is read because the parameter has been moved from.
  if (services_.watchData) services_.watchData(this, [this] { dataRefresh_->storedDataChanged(); });
}

HomePageController::~HomePageController() = default;

void HomePageController::onInit() {
  // Cleared before the load: one that reads on the calling thread is finished when load() returns,
  // and clearing later would wipe its result.
  dashboards_->names.set({});
  selectedDashboard.set(std::nullopt);
  dashboards_->isLoading.set(true);
  dashboards_->load();
  refreshIntegrations();
}

void HomePageController::onClose() {
  signInReload_->stop();
  scroller_->stop();
  overlayManager_->dispose();
}

void HomePageController::showCopyWithAdditionsOverlay(QWidget* context, QWidget* composer, qint64 laneIndex,
                                                      qint64 sectionIndex, const ui::VadavuvWidgetSpecV2& widget,
                                                      std::optional<OverlayAnchor> position) {
  overlayManager_->showCopyWithAdditionsOverlay(context, composer, laneIndex, position, sectionIndex, widget);
  scroller_->scrollToCopySource(widget, context && ui::app_layout::isMobileSize(context));
}

void HomePageController::refreshIntegrations(std::function<void(std::optional<QString>)> done) {
  // With nothing to synchronise, `done` runs before this returns and reports no error.
  if (!services_.syncIntegrations) {
    if (done) done(std::nullopt);
    return;
  }
  services_.syncIntegrations([done](std::optional<QString> error) {
    if (error) getLogger().warning(QStringLiteral("Integration refresh failed"), *error);
    if (done) done(error);
  });
}

}  // namespace vadavuv::home

#include "moc_home_page_controller.cpp"
