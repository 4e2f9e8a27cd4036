/*
 * Keeps the dashboard names, the shown dashboard and the edit mode in step with what is stored. A
 * load reads the stored dashboards, on a pool thread if the services ask for it, and finishLoading
 * applies the result on the application's thread. Adding, removing and renaming go to storage
 * first and change the list of names only once that has succeeded. Showing another stored
 * dashboard clears the empty places, sets the selection and then reloads the data, in that order.
 * Widget edits live in the selected working copy until save stores it.
 */
#include "features/home/controllers/home_dashboards.h"

#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/home/controllers/home_data_refresh.h"
#include "features/home/controllers/home_empty_places.h"
#include "features/home/controllers/home_notices.h"
#include "features/home/controllers/home_page_services.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace vadavuv::home {

using dashboard::Dashboard;
using dashboard::DashboardLayoutType;

HomeDashboards::HomeDashboards(SelectedDashboard& selected, const HomePageServices& services, HomeNotices& notices,
                               HomeEmptyPlaces& emptyPlaces, HomeDataRefresh& dataRefresh, QObject* parent)
    : QObject(parent),
      selected_(selected),
      services_(services),
      notices_(notices),
      emptyPlaces_(emptyPlaces),
      dataRefresh_(dataRefresh) {
  // The name remembered from before becomes the wish for the first load; finishLoading selects it
  // if it is among the dashboards read.
  if (services_.lastDashboard) {
    remembered_ = services_.lastDashboard();
    if (remembered_ && !remembered_->isEmpty()) selectAfterLoad_ = remembered_;
  }
  rememberSelection_ = selected_.listen([this](const std::optional<Dashboard>& shown) {
    // The selection is set again for each widget edit too, so the comparison keeps the name from
    // being stored when only the content changed.
    if (!shown || !services_.rememberDashboard || shown->name == remembered_) return;
    remembered_ = shown->name;
    services_.rememberDashboard(shown->name);
  });
}

// Carries all that a read produced to finishLoading, so the reading itself touches no member and
// raises no notice. With an error set, the dashboards are not used.
struct HomeDashboards::Read {
  std::vector<Dashboard> dashboards;
  std::vector<QString> notices;
  std::optional<QString> error;
};

void HomeDashboards::load() {
  if (loading_) {
    getLogger().debug(QStringLiteral("Dashboard loading already in progress, skipping"));
    return;
  }
  // This flag, not isLoading, guards against a second load: isLoading is what observers see, and
  // switchTo sets it as well.
  loading_ = true;
  // Compared again in finishLoading. If the count was 4 here and is 5 by then, widgets changed
  // during the read and the working copy is kept.
  widgetEditsAtLoad_ = widgetEdits_;
  isLoading.set(true);
  // One read of the folder per load: the synchronisation use case reads every file once, and the
  // names and the selected dashboard come from that read.
  auto read = [sync = services_.syncDashboards, repository = services_.repository]() {
    Read out;
    try {
      if (sync) {
        auto result = sync->call();
        if (result.isFailure()) {
          out.error = result.error().message;
        } else {
          out.dashboards = std::move(result.value().dashboards);
          out.notices = std::move(result.value().notices);
        }
      } else if (repository) {
        // Without stored dashboards (no repository) the page still shows an empty one.
        auto load = repository->loadDashboardsWithNotices();
        out.dashboards = std::move(load.dashboards);
        out.notices = std::move(load.notices);
      }
    } catch (const std::exception& e) {
      // An exception must not leave the pool's thread, so it becomes an error like a failed
      // result.
      out.error = QString::fromUtf8(e.what());
    }
    return out;
  };
  if (!services_.loadOffUiThread) {
    // Without the pool the load is complete when this method returns.
    finishLoading(read());
    return;
  }
  QPointer<HomeDashboards> self(this);
  workPool()->start([self, read] {
    // The shared pointer lets the queued call carry the result without copying the dashboards.
    auto result = std::make_shared<Read>(read());
    // Back on the application's thread, which the controller lives on; dropped when the
    // controller is gone by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self, result] { if (self) self->finishLoading(std::move(*result)); },
        Qt::QueuedConnection);
  });
}

void HomeDashboards::finishLoading(Read read) {
  for (const QString& notice : read.notices) notices_.raise(l10n::uiText(l10n::HomeText::homeDashboards), notice);
  // A reload while the user edits (the one after a sign-in, a refresh), or one whose read began
  // before a widget was placed, keeps the working copy: replacing it with what the files held
  // lost every change not saved yet, or not yet saved when they were read.
  const bool keepWorkingCopy = (isEditMode() || widgetEdits_ != widgetEditsAtLoad_) && selected_();
  if (read.error) {
    getLogger().error(QStringLiteral("Error loading dashboards: ") + *read.error);
    notices_.raise(l10n::uiText(l10n::HomeText::homeDashboards), *read.error);
    // With nothing on show worth keeping, a failed read still leaves the page with a dashboard.
    if (!keepWorkingCopy) createDefault();
  } else {
    std::vector<QString> found;
    for (const auto& d : read.dashboards) found.push_back(d.name);
    // Unsaved edits outweigh a board asked for.
    const bool wanted = !keepWorkingCopy && selectAfterLoad_ && std::find(found.begin(), found.end(), *selectAfterLoad_) != found.end();
    // The name is copied before the wish is reset. A wish that is not among the names found, or
    // that gave way to unsaved edits, stays for a later load.
    const QString current = wanted ? *selectAfterLoad_ : nameOf(selected_);
    if (wanted) selectAfterLoad_.reset();
    if (keepWorkingCopy) {
      // The kept working copy may have no stored counterpart in this read; its name has to stay in
      // the list all the same.
      if (std::find(found.begin(), found.end(), current) == found.end()) found.push_back(current);
      names.set(found);
    } else if (found.empty()) {
      names.set(found);
      createDefault();
    } else {
      names.set(found);
      const auto it = std::find_if(read.dashboards.begin(), read.dashboards.end(),
                                   [&](const Dashboard& d) { return d.name == current; });
      emptyPlaces_.clear();
      // If the dashboard shown before is no longer stored, the first one read takes its place. The
      // names were copied out above, so the dashboard can be moved from the read.
      selected_.set(it != read.dashboards.end() ? std::move(*it) : std::move(read.dashboards.front()));
      dataRefresh_.reloadAll();
    }
  }
  loading_ = false;
  isLoading.set(false);
  // Runs after loading_ is cleared, since load would otherwise return at its guard. The flag is
  // reset first, so one request leads to one more load.
  if (reloadAfterLoad_) {
    reloadAfterLoad_ = false;
    load();
  }
}

// A read already running may have started before the named dashboard was stored, so a second load
// follows it instead of relying on its result.
void HomeDashboards::loadAndSelect(const QString& name) {
  selectAfterLoad_ = name;
  if (loading_) {
    reloadAfterLoad_ = true;
    return;
  }
  load();
}

void HomeDashboards::createDefault() {
  Dashboard dashboard;
  dashboard.name = QStringLiteral("default");
  dashboard.id = services_.newId();
  dashboard.layoutType = DashboardLayoutType::grid;
  // The page shows the empty default dashboard even when it cannot be stored; the notice says so.
  if (services_.saveDashboard) {
    if (const auto saved = services_.saveDashboard->call({dashboard}); saved.isFailure())
      notices_.raise(l10n::uiText(l10n::CommonText::errorTitle), saved.error().message);
  }
  names.update([](auto& names) { names.push_back(QStringLiteral("default")); });
  selected_.set(dashboard);
}

// An unknown name or a failed read leaves the current selection in place. Both paths reach the
// end, where isLoading is cleared.
void HomeDashboards::switchTo(const QString& name, bool preserveEditMode) {
  if (isEditMode() && !preserveEditMode) isEditMode.set(false);
  isLoading.set(true);
  try {
    auto stored = services_.repository ? services_.repository->getDashboardByName(name) : std::nullopt;
    if (!stored) {
      getLogger().warning(QStringLiteral("Dashboard ") + name + QStringLiteral(" not found"));
    } else {
      emptyPlaces_.clear();
      selected_.set(std::move(stored));
      dataRefresh_.reloadAll();
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error switching to dashboard ") + name + QStringLiteral(": ") +
                      QString::fromUtf8(e.what()));
  }
  isLoading.set(false);
}

// Starts with an empty set, so ids are made unique within this one dashboard only.
void HomeDashboards::add(const QString& name, const Widgets& widgets, DashboardLayoutType layoutType) {
  std::set<QString> usedWidgetIds;
  addWithUniqueWidgetIds(name, widgets, layoutType, usedWidgetIds);
}

// Takes the widgets by value because it rewrites ids in them. The caller's set grows with each id
// used, which is how addAll keeps ids apart across dashboards.
void HomeDashboards::addWithUniqueWidgetIds(const QString& name, Widgets widgets, DashboardLayoutType layoutType,
                                            std::set<QString>& usedWidgetIds) {
  const auto& known = names();
  // Blank names and names already listed are turned down without a notice.
  if (name.trimmed().isEmpty() || std::find(known.begin(), known.end(), name) != known.end()) return;
  // A document may hold one widget twice; each tile needs an id of its own.
  for (auto& widget : widgets) {
    // Inserting fails for an id already in the set. With ids a, a and an empty one, the first
    // widget keeps a and the other two get new ids.
    if (widget.id.isEmpty() || !usedWidgetIds.insert(widget.id).second) {
      widget.id = services_.newId();
      usedWidgetIds.insert(widget.id);
    }
  }
  Dashboard dashboard;
  dashboard.name = name;
  dashboard.id = services_.newId();
  dashboard.layoutType = layoutType;
  dashboard.widgets = std::move(widgets);
  // Listed only once it is stored.
  if (services_.saveDashboard) {
    if (const auto saved = services_.saveDashboard->call({dashboard}); saved.isFailure()) {
      notices_.raise(l10n::uiText(l10n::CommonText::errorTitle), saved.error().message);
      return;
    }
  }
  names.update([&](auto& list) { list.push_back(name); });
  if (isEditMode()) isEditMode.set(false);
  emptyPlaces_.clear();
  selected_.set(std::move(dashboard));
  dataRefresh_.reloadAll();
}

void HomeDashboards::addAll(const std::vector<std::pair<QString, Widgets>>& dashboards) {
  // Ids are unique across the whole imported document.
  std::set<QString> usedWidgetIds;
  // Each dashboard added becomes the selected one, so after an import the last one that was stored
  // is on show.
  for (const auto& [name, widgets] : dashboards)
    addWithUniqueWidgetIds(name, widgets, DashboardLayoutType::grid, usedWidgetIds);
}

void HomeDashboards::remove(const QString& name) {
  // The last listed dashboard cannot be removed, so the page has one to show.
  if (names().size() <= 1) return;
  // A shown dashboard is left before it is deleted, in favour of the first other name in the list.
  if (name == nameOf(selected_)) {
    for (const auto& other : names()) {
      if (other != name) {
        switchTo(other);
        break;
      }
    }
  }
  // Deletion goes by id, which only the stored dashboard can supply here.
  const auto stored = storedForChange(name, QStringLiteral("removing"), QStringLiteral("deletion"));
  if (!stored) return;
  if (services_.deleteDashboard) {
    if (const auto deleted = services_.deleteDashboard->call({stored->id}); deleted.isFailure()) {
      notices_.raise(l10n::uiText(l10n::CommonText::errorTitle), deleted.error().message);
      return;
    }
  }
  names.update([&](auto& list) {
    if (auto it = std::find(list.begin(), list.end(), name); it != list.end()) list.erase(it);
  });
}

// Gives no value both when the read fails and when the name is unknown; the callers just stop. The
// two wording arguments only shape the log lines, such as "Error removing dashboard" and "not
// found for deletion".
std::optional<Dashboard> HomeDashboards::storedForChange(const QString& name, const QString& doing,
                                                         const QString& missingFor) const {
  std::optional<Dashboard> stored;
  try {
    if (services_.repository) stored = services_.repository->getDashboardByName(name);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error ") + doing + QStringLiteral(" dashboard ") + name, QString::fromUtf8(e.what()));
    return std::nullopt;
  }
  if (!stored)
    getLogger().warning(QStringLiteral("Dashboard ") + name + QStringLiteral(" not found for ") + missingFor);
  return stored;
}

void HomeDashboards::rename(const QString& oldName, const QString& newName) {
  const auto& known = names();
  if (newName == oldName || std::find(known.begin(), known.end(), newName) != known.end()) return;
  const auto stored = storedForChange(oldName, QStringLiteral("renaming"), QStringLiteral("rename"));
  if (!stored) return;
  // Built from the stored dashboard and not from the working copy, so a rename does not store
  // unsaved edits along the way.
  const Dashboard renamed = stored->copyWith({.name = newName});
  if (services_.updateDashboard) {
    if (const auto updated = services_.updateDashboard->call({*stored, renamed}); updated.isFailure()) {
      notices_.raise(l10n::uiText(l10n::CommonText::errorTitle), updated.error().message);
      return;
    }
  }
  names.update([&](auto& list) {
    // Replaced in place, so the dashboard keeps its position in the list.
    if (auto it = std::find(list.begin(), list.end(), oldName); it != list.end()) *it = newName;
  });
  // The file takes the new name only; the shown working copy keeps its unsaved edits.
  if (nameOf(selected_) == oldName) selected_.set(selected_()->copyWith({.name = newName}));
}

Result<void, QString> HomeDashboards::save() {
  if (!selected_()) {
    getLogger().warning(QStringLiteral("HomeDashboards.save: No dashboard selected"));
    return Failure{QStringLiteral("No dashboard selected")};
  }
  emptyPlaces_.clear();
  // Without a save service there is nothing to fail, and counting this as success lets
  // toggleEditMode leave edit mode.
  if (!services_.saveDashboard) return success();
  const auto saved = services_.saveDashboard->call({*selected_()});
  if (saved.isFailure()) {
    notices_.raise(l10n::uiText(l10n::CommonText::errorTitle), saved.error().message);
    return Failure{saved.error().message};
  }
  return success();
}

// Entering edit mode stores nothing. Leaving it needs a successful save, so with no dashboard
// selected the mode stays on.
void HomeDashboards::toggleEditMode() {
  // The edits stay in edit mode until they are stored.
  if (isEditMode() && save().isFailure()) return;
  isEditMode.set(!isEditMode());
}

// Changes the working copy only; nothing is stored here. The count tells finishLoading that
// widgets changed during a read, so a change that bypasses this method could be overwritten by
// that load.
void HomeDashboards::replaceWidgets(Widgets widgets) {
  if (!selected_()) return;
  ++widgetEdits_;
  selected_.set(selected_()->copyWith({.widgets = std::move(widgets)}));
}

}  // namespace vadavuv::home

#include "moc_home_dashboards.cpp"
