#pragma once

#include "utils/observable.h"
#include "features/dashboard/data/dashboard.h"
#include "vadavuv_ui_library/dashboard/lanes/lanes_from_widgets.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class QWidget;

namespace vadavuv::home {

class HomePageController;
using ui::VadavuvWidgetSpecV2;

// What the page offers its dashboard views.
struct HomePageCallbacks {
  std::function<void(const VadavuvWidgetSpecV2&, const QString& dashboardName)> openWidgetEditor;
  std::function<void(const VadavuvWidgetSpecV2&, QWidget* context)> showFullScreen;
  std::function<void(const VadavuvWidgetSpecV2&, const Json& dataPoint)> openDataPointInDetail;
  std::function<void(std::optional<qint64> laneIndex, std::optional<qint64> sectionIndex, bool addAtTop)>
      openAddWidgetDialog;
  std::function<void(const VadavuvWidgetSpecV2&)> attachWidgetToAiChat;
  // Opens the copy-with-changes composer for a source widget (an anchor in global coordinates).
  std::function<void(const VadavuvWidgetSpecV2&, std::optional<QRect> anchor)> copyWithAdditions;
  std::function<void(const VadavuvWidgetSpecV2&)> exportWidget;
};

// The fourteen actions through which tiles, lanes, sections and menus edit the dashboard or ask
// the page to open something.
struct HomeDashboardActions {
  std::function<void(const VadavuvWidgetSpecV2&)> onEditWidget;
  std::function<void(const VadavuvWidgetSpecV2&, QWidget*)> onShowFullScreen;
  std::function<void(const VadavuvWidgetSpecV2&, const Json&)> onOpenDataPointInDetail;
  std::function<void(const VadavuvWidgetSpecV2&)> onAttachWidgetToAiChat;
  std::function<void(const VadavuvWidgetSpecV2&)> onModifyWidget;
  std::function<void(const VadavuvWidgetSpecV2&)> onCopyWidget;
  std::function<void(const VadavuvWidgetSpecV2&)> onCopyWithAdditions;
  std::function<void(const VadavuvWidgetSpecV2&, const QRect&)> onCopyWithAdditionsAt;
  std::function<void(const QString& widgetId)> onRemoveWidget;
  std::function<void(qint64 lane, qint64 section, bool addAtTop)> onAddWidgetToSection;
  std::function<void(std::optional<qint64> atIndex)> onAddLane;
  std::function<void(qint64 lane)> onRemoveLane;
  std::function<void(qint64 lane)> onAddSection;
  std::function<void(qint64 lane, qint64 section)> onRemoveSection;
  // Beside the fourteen: the widget's JSON to copy or save.
  std::function<void(const VadavuvWidgetSpecV2&)> onExportWidget;

  static HomeDashboardActions create(std::shared_ptr<HomePageController> controller, HomePageCallbacks callbacks);
};

// Snapshots of five observables of the controller for the lane and grid views; an edit-mode
// or loading notification with an unchanged value does not notify.
class HomeDashboardLayoutNotifier : public QObject {
  Q_OBJECT

 public:
  explicit HomeDashboardLayoutNotifier(std::shared_ptr<HomePageController> controller, QObject* parent = nullptr);
  ~HomeDashboardLayoutNotifier() override;

  bool isEditMode() const { return isEditMode_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<dashboard::Dashboard>& dashboard() const { return dashboard_; }
  const std::set<qint64>& emptyLaneIndices() const { return emptyLaneIndices_; }
  const ui::EmptySectionIndices& emptySectionIndices() const { return emptySectionIndices_; }

 Q_SIGNALS:
  void changed();

 private:
  std::shared_ptr<HomePageController> controller_;
  bool isEditMode_ = false;
  bool isLoading_ = false;
  std::optional<dashboard::Dashboard> dashboard_;
  std::set<qint64> emptyLaneIndices_;
  ui::EmptySectionIndices emptySectionIndices_;
  std::vector<ui::components::Subscription> subscriptions_;
};

}  // namespace vadavuv::home
