#pragma once

#include "utils/observable.h"
#include "dependency_injection/service_lifecycle.h"
#include "features/dashboard/data/dashboard.h"
#include "features/home/controllers/home_data_refresh.h"
#include "features/home/controllers/home_empty_places.h"
#include "features/home/controllers/home_sign_in_reload.h"
#include "features/home/controllers/home_widget_placement.h"
#include "features/home/controllers/home_widget_scroller.h"
#include "features/home/placement/widget_placement.h"
#include "utils/result.h"
#include "vadavuv_ui_library/dashboard/lanes/lanes_from_widgets.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

class QTimer;
class QVariantAnimation;

namespace vadavuv::ui {
class ChartHoverBus;
}
namespace vadavuv::ui::components {
class AbstractVadavuvWidgetController;
}
namespace vadavuv::dashboard {
class AbstractDashboardRepository;
class SyncDashboardsUseCase;
class SaveDashboardUseCase;
class UpdateDashboardUseCase;
class DeleteDashboardUseCase;
}  // namespace vadavuv::dashboard

namespace vadavuv::home {

using dashboard::Dashboard;
using dashboard::DashboardLayoutType;
using ui::components::Observable;
using Widgets = std::vector<ui::VadavuvWidgetSpecV2>;

// What the controller needs from the rest of the application; the start-up code fills it.
struct HomePageServices {
  std::shared_ptr<dashboard::AbstractDashboardRepository> repository;
  std::shared_ptr<dashboard::SyncDashboardsUseCase> syncDashboards;
  std::shared_ptr<dashboard::SaveDashboardUseCase> saveDashboard;
  std::shared_ptr<dashboard::UpdateDashboardUseCase> updateDashboard;
  std::shared_ptr<dashboard::DeleteDashboardUseCase> deleteDashboard;
  // The widget controller registered under a widget id, or null; the tiles register them.
  std::function<std::shared_ptr<ui::components::AbstractVadavuvWidgetController>(const QString& id)> widgetController;
  std::shared_ptr<ui::ChartHoverBus> hoverBus;
  // The width of the application's current window; none while there is no window.
  std::function<std::optional<double>()> windowWidth;
  std::function<QString()> newId;
  // Synchronises the connected integrations over the last 28 days, one after another; calls
  // back with the error text of a failure. None: nothing to synchronise.
  std::function<void(std::function<void(std::optional<QString>)>)> syncIntegrations;
  // Reads the dashboard files on a worker thread (the application's choice); false: on the
  // calling thread, before loadDashboards returns.
  bool loadOffUiThread = false;
  // Calls `onChange` on the UI thread, after the commit, whenever stored data the widgets read
  // changes (an import, a sync, a removed session). None: the widgets fetch again only when asked.
  std::function<void(QObject* context, std::function<void()> onChange)> watchData;
  // The name of the dashboard shown when the last run ended, and remembering the one shown now.
  // None: the first load picks "default" or the first dashboard.
  std::function<std::optional<QString>()> lastDashboard;
  std::function<void(const QString& name)> rememberDashboard;
};

// Something the home page tells the user about the dashboards: a file that could not be read, a
// write that failed.
struct HomePageNotice {
  QString title;
  QString message;
  bool operator==(const HomePageNotice&) const = default;
};

// A widget document from outside that cannot be added.
class AddWidgetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one controller of the home page: the dashboard names, the selected dashboard with its
// widgets as the working copy, edit mode and every edit of the widgets. Edits change the
// working copy only; the dashboard file is written by saveDashboard (leaving edit mode) and
// by the operations that say so.
class OverlayManager;

class HomePageController : public QObject, public ServiceLifecycle {
  Q_OBJECT

 public:
  explicit HomePageController(HomePageServices services, QObject* parent = nullptr);
  ~HomePageController() override;

  void onInit() override;
  void onClose() override;

  Observable<bool> isEditMode{false};
  Observable<std::vector<QString>> dashboardNames;
  Observable<std::optional<Dashboard>> selectedDashboard;
  Observable<bool> isLoading{true};
  Observable<double> dashboardBottomPadding{0};
  // Notices not shown yet, oldest first; the page takes them.
  Observable<std::vector<HomePageNotice>> pendingNotices;
  std::vector<HomePageNotice> takeNotices();

  // Its parts: the widgets' fetches, the reload after a sign-in change, scrolling a widget into
  // view, the empty lanes and sections and where a widget goes, each over the selected dashboard.
  HomeDataRefresh& dataRefresh() { return *dataRefresh_; }
  HomeSignInReload& signInReload() { return *signInReload_; }
  HomeWidgetScroller& scroller() { return *scroller_; }
  HomeEmptyPlaces& emptyPlaces() { return emptyPlaces_; }
  const HomeWidgetPlacement& placement() const { return placement_; }

  // Dashboards.
  void loadDashboards(bool preserveEditMode = false);
  void switchToDashboard(const QString& name, bool preserveEditMode = false);
  // Reads the dashboards again and selects `name`, one stored since the last read (the
  // onboarding's board); a read already under way is followed by another.
  void loadAndSelectDashboard(const QString& name);
  QString selectedDashboardName() const;
  const Widgets& currentDashboardWidgets() const;
  bool isCurrentDashboardPublic() const;
  void addDashboard(const QString& name, const Widgets& widgets = {},
                    DashboardLayoutType layoutType = DashboardLayoutType::grid);
  // In map order; used by the dashboard import.
  void addDashboards(const std::vector<std::pair<QString, Widgets>>& dashboards);
  void removeDashboard(const QString& name);
  void renameDashboard(const QString& oldName, const QString& newName);
  // A failure is also raised as a notice.
  Result<void, QString> saveDashboard();
  // Leaving edit mode saves first (a failed save stays in edit mode); entering it stores nothing.
  void toggleEditMode();
  void setEditMode(bool on) { isEditMode.set(on); }

  // Widgets of the selected dashboard (working copy only unless said otherwise).
  ui::VadavuvWidgetSpecV2 addWidget(const ui::VadavuvWidgetSpecV2& spec);
  void modifyWidget(const ui::VadavuvWidgetSpecV2& spec);
  // Layout changes from the views: replaces an existing widget only, tells no controller.
  void updateWidget(const ui::VadavuvWidgetSpecV2& spec, const QString& columnId);
  void removeWidget(const ui::VadavuvWidgetSpecV2& spec);
  void copyWidget(const ui::VadavuvWidgetSpecV2& spec);
  void addWidgetToLayout(const ui::VadavuvWidgetSpecV2& spec, qint64 laneIndex, qint64 sectionIndex);
  // Adds, then saves.
  ui::VadavuvWidgetSpecV2 addAiGeneratedWidget(const ui::VadavuvWidgetSpecV2& spec);
  void addAiGeneratedWidgetToLayout(const ui::VadavuvWidgetSpecV2& spec, qint64 laneIndex, qint64 sectionIndex);
  // Where the assistant's creator puts a generated widget: the end of its section on lanes, the
  // first free cells on a grid; then added, saved and refreshed.
  ui::VadavuvWidgetSpecV2 placeGeneratedWidget(const ui::VadavuvWidgetSpecV2& spec, qint64 laneIndex,
                                               qint64 sectionIndex);
  // A widget document (optionally under "answer") added below everything on the named
  // dashboard and saved; throws AddWidgetError and the reader's and the repository's errors.
  void addWidgetToDashboardFromJson(const Json& map, const QString& dashboardName);
  // The placing step of the add-widget dialog: first fit on a grid, the section's end (or its
  // top) on lanes; then added and refreshed. Not saved.
  ui::VadavuvWidgetSpecV2 placeAndAddNewWidget(const ui::VadavuvWidgetSpecV2& spec, std::optional<qint64> laneIndex,
                                               std::optional<qint64> sectionIndex, bool addAtTop);

  // Synchronises the integrations; `done` gets the error text of a failure.
  void refreshIntegrations(std::function<void(std::optional<QString>)> done = {});

  // Lanes, sections and the phone list.
  void shiftWidgetsInSection(qint64 lane, qint64 section);
  void reorderMobileListWidgets(int oldIndex, int newIndex);

  // The dashboard's floating assistant cards and the copy composer's state; made with the
  // controller, disposed when it closes.
  OverlayManager* overlayManager() const { return overlayManager_; }
  // Shows the copy composer for `widget` beside it (or only its state on narrow windows), then
  // scrolls the source into view 120 ms later.
  void showCopyWithAdditionsOverlay(QWidget* context, QWidget* composer, qint64 laneIndex, qint64 sectionIndex,
                                    const ui::VadavuvWidgetSpecV2& widget, std::optional<OverlayAnchor> position);

 private:
  void setWidgets(Widgets widgets);
  void createDefaultDashboard();
  struct DashboardsRead;
  void finishLoading(DashboardsRead read);
  void addDashboardWithUniqueWidgetIds(const QString& name, Widgets widgets, DashboardLayoutType layoutType,
                                       std::set<QString>& usedWidgetIds);
  void raiseNotice(const QString& title, const QString& message);

  HomePageServices services_;
  bool isLoadingDashboards_ = false;
  std::optional<QString> selectAfterLoad_;
  bool reloadAfterLoad_ = false;
  // Changes to the selected dashboard's widgets, and their count when the running load began.
  int widgetEdits_ = 0;
  int widgetEditsAtLoad_ = 0;
  HomeDataRefresh* dataRefresh_ = nullptr;
  HomeSignInReload* signInReload_ = nullptr;
  HomeWidgetScroller* scroller_ = nullptr;
  HomeEmptyPlaces emptyPlaces_{selectedDashboard};
  HomeWidgetPlacement placement_{selectedDashboard, services_.windowWidth};
  OverlayManager* overlayManager_ = nullptr;
  std::optional<QString> rememberedDashboard_;
  ui::components::Subscription rememberSelection_;
};

}  // namespace vadavuv::home
