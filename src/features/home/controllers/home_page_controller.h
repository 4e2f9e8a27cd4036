#pragma once

#include "features/home/controllers/home_dashboards.h"
#include "features/home/controllers/home_data_refresh.h"
#include "features/home/controllers/home_empty_places.h"
#include "features/home/controllers/home_notices.h"
#include "features/home/controllers/home_page_services.h"
#include "features/home/controllers/home_sign_in_reload.h"
#include "features/home/controllers/home_widget_placement.h"
#include "features/home/controllers/home_widget_edits.h"
#include "features/home/controllers/home_widget_scroller.h"
#include "features/home/placement/widget_placement.h"

#include <QObject>

#include <functional>
#include <optional>

namespace vadavuv::home {

using dashboard::Dashboard;
using dashboard::DashboardLayoutType;
using ui::components::Observable;
using Widgets = std::vector<ui::VadavuvWidgetSpecV2>;

class OverlayManager;

// The one controller of the home page: it holds the selected dashboard, which its parts read and
// change — the dashboards with edit mode, the widget edits, the notices, the widgets' fetches, the
// reload after a sign-in change, scrolling a widget into view, the empty lanes and sections and
// where a widget goes.
class HomePageController : public QObject {
  Q_OBJECT

 public:
  explicit HomePageController(HomePageServices services, QObject* parent = nullptr);
  ~HomePageController() override;

  void onInit();
  void onClose();

  // The working copy of the dashboard shown; edits change it, saving writes it.
  SelectedDashboard selectedDashboard;
  QString selectedDashboardName() const { return nameOf(selectedDashboard); }
  const Widgets& currentDashboardWidgets() const { return widgetsOf(selectedDashboard); }

  HomeDashboards& dashboards() { return *dashboards_; }
  HomeWidgetEdits& widgetEdits() { return widgetEdits_; }
  HomeNotices& notices() { return notices_; }
  HomeDataRefresh& dataRefresh() { return *dataRefresh_; }
  HomeSignInReload& signInReload() { return *signInReload_; }
  HomeWidgetScroller& scroller() { return *scroller_; }
  HomeEmptyPlaces& emptyPlaces() { return emptyPlaces_; }
  const HomeWidgetPlacement& placement() const { return placement_; }

  // Synchronises the integrations; `done` gets the error text of a failure.
  void refreshIntegrations(std::function<void(std::optional<QString>)> done = {});

  // The dashboard's floating assistant cards and the copy composer's state; made with the
  // controller, disposed when it closes.
  OverlayManager* overlayManager() const { return overlayManager_; }
  // Shows the copy composer for `widget` beside it (or only its state on narrow windows), then
  // scrolls the source into view 120 ms later.
  void showCopyWithAdditionsOverlay(QWidget* context, QWidget* composer, qint64 laneIndex, qint64 sectionIndex,
                                    const ui::VadavuvWidgetSpecV2& widget, std::optional<OverlayAnchor> position);

 private:
  // In the order they are made: each part is given the ones before it.
  HomePageServices services_;
  HomeNotices notices_;
  HomeDataRefresh* dataRefresh_ = new HomeDataRefresh(selectedDashboard, services_.widgetController, this);
  HomeSignInReload* signInReload_ = new HomeSignInReload(this);
  HomeWidgetScroller* scroller_ = new HomeWidgetScroller(selectedDashboard, this);
  HomeEmptyPlaces emptyPlaces_{selectedDashboard};
  HomeWidgetPlacement placement_{selectedDashboard, services_.windowWidth};
  HomeDashboards* dashboards_ = new HomeDashboards(selectedDashboard, services_, notices_, emptyPlaces_, *dataRefresh_, this);
  HomeWidgetEdits widgetEdits_{selectedDashboard, services_,  *dashboards_, placement_,
                               emptyPlaces_,      *scroller_, *dataRefresh_};
  OverlayManager* overlayManager_;
};

}  // namespace vadavuv::home
