#pragma once

#include "features/dashboard/data/dashboard.h"
#include "features/home/controllers/selected_dashboard.h"
#include "utils/observable.h"
#include "utils/result.h"

#include <QObject>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vadavuv::home {

struct HomePageServices;
class HomeNotices;
class HomeEmptyPlaces;
class HomeDataRefresh;

// The dashboards Home can show: their names, which one is selected (read once per load, or on a
// switch), edit mode, and adding, removing, renaming and saving them. The selected dashboard is
// the working copy: edits change it only, saving writes it.
class HomeDashboards : public QObject {
  Q_OBJECT

 public:
  using Widgets = std::vector<ui::VadavuvWidgetSpecV2>;

  // `services` and the parts are the controller's, which outlives this.
  HomeDashboards(SelectedDashboard& selected, const HomePageServices& services, HomeNotices& notices,
                 HomeEmptyPlaces& emptyPlaces, HomeDataRefresh& dataRefresh, QObject* parent = nullptr);

  ui::components::Observable<std::vector<QString>> names;
  ui::components::Observable<bool> isLoading{true};
  ui::components::Observable<bool> isEditMode{false};

  // Reads the dashboards; a load under way makes this one do nothing.
  void load();
  void switchTo(const QString& name, bool preserveEditMode = false);
  // Reads the dashboards again and selects `name`, one stored since the last read (the
  // onboarding's board); a read already under way is followed by another.
  void loadAndSelect(const QString& name);
  void add(const QString& name, const Widgets& widgets = {},
           dashboard::DashboardLayoutType layoutType = dashboard::DashboardLayoutType::grid);
  // In order; the dashboard import's.
  void addAll(const std::vector<std::pair<QString, Widgets>>& dashboards);
  void remove(const QString& name);
  void rename(const QString& oldName, const QString& newName);
  // A failure is also raised as a notice.
  Result<void, QString> save();
  // Leaving edit mode saves first (a failed save stays in edit mode); entering it stores nothing.
  void toggleEditMode();
  void setEditMode(bool on) { isEditMode.set(on); }
  // An edit replaced the working copy's widgets; a load under way then keeps the working copy.
  void replaceWidgets(Widgets widgets);

 private:
  struct Read;
  void finishLoading(Read read);
  void createDefault();
  // The stored dashboard of `name` for `doing` ("removing", "renaming"); none, logged, when its
  // read failed or there is none.
  std::optional<dashboard::Dashboard> storedForChange(const QString& name, const QString& doing,
                                                      const QString& missingFor) const;
  void addWithUniqueWidgetIds(const QString& name, Widgets widgets, dashboard::DashboardLayoutType layoutType,
                              std::set<QString>& usedWidgetIds);

  SelectedDashboard& selected_;
  const HomePageServices& services_;
  HomeNotices& notices_;
  HomeEmptyPlaces& emptyPlaces_;
  HomeDataRefresh& dataRefresh_;
  bool loading_ = false;
  std::optional<QString> selectAfterLoad_;
  bool reloadAfterLoad_ = false;
  // Changes to the working copy's widgets, and their count when the running load began.
  int widgetEdits_ = 0;
  int widgetEditsAtLoad_ = 0;
  std::optional<QString> remembered_;
  ui::components::Subscription rememberSelection_;
};

}  // namespace vadavuv::home
