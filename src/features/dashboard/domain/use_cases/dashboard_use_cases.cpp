/*
 * Runs the save, update, delete and load of dashboards against one shared repository and hands
 * back a Result instead of letting an exception out. In each call the repository work and the
 * success log sit inside the try block; a catch only stores the error text and falls through to a
 * common tail, which logs it and builds the failure. The repository pointer is used without a
 * check, so it must not be null.
 */
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"

#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::dashboard {
namespace {

// Stands in for the message when something other than a std::exception is thrown, since such a
// value carries no text to show.
const QString kUnknownError = QStringLiteral("unknown error");

}  // namespace

SaveDashboardUseCase::SaveDashboardUseCase(std::shared_ptr<AbstractDashboardRepository> repository)
    : repository_(std::move(repository)) {}

Result<void, SaveDashboardFailure> SaveDashboardUseCase::call(const SaveDashboardParams& params) const {
  const QString& name = params.dashboard.name;
  QString error;
  try {
    // Success is signalled only by the absence of a throw, so the lines below run once the save
    // has returned.
    repository_->saveSingleDashboard(params.dashboard);
    getLogger().debug(QStringLiteral("SaveDashboardUseCase: Saved dashboard to local: ") + name);
    return success();
  } catch (const std::exception& e) {
    error = errorText(e);
  } catch (...) {
    error = kUnknownError;
  }
  getLogger().error(QStringLiteral("SaveDashboardUseCase: Failed to save dashboard ") + name, error);
  return Failure{SaveDashboardFailure{QStringLiteral("Failed to save dashboard: ") + error}};
}

UpdateDashboardUseCase::UpdateDashboardUseCase(std::shared_ptr<AbstractDashboardRepository> repository)
    : repository_(std::move(repository)) {}

Result<void, UpdateDashboardFailure> UpdateDashboardUseCase::call(const UpdateDashboardParams& params) const {
  const QString& name = params.newDashboard.name;
  QString error;
  try {
    repository_->saveSingleDashboard(params.newDashboard);
    // The new dashboard is saved first, so a failed save leaves the old one in place. With equal
    // ids this delete would remove the dashboard just written, hence the comparison. The returned
    // bool is ignored: an old dashboard that is already gone still counts as updated.
    if (params.oldDashboard.id != params.newDashboard.id) repository_->deleteDashboard(params.oldDashboard.id);
    getLogger().debug(QStringLiteral("UpdateDashboardUseCase: Updated dashboard in local: ") + name);
    return success();
  } catch (const std::exception& e) {
    error = errorText(e);
  } catch (...) {
    error = kUnknownError;
  }
  getLogger().error(QStringLiteral("UpdateDashboardUseCase: Failed to update dashboard ") + name, error);
  return Failure{UpdateDashboardFailure{QStringLiteral("Failed to update dashboard: ") + error}};
}

DeleteDashboardUseCase::DeleteDashboardUseCase(std::shared_ptr<AbstractDashboardRepository> repository)
    : repository_(std::move(repository)) {}

Result<void, DeleteDashboardFailure> DeleteDashboardUseCase::call(const DeleteDashboardParams& params) const {
  const QString& id = params.dashboardId;
  QString error;
  try {
    // False means there was nothing to delete, which leaves the caller with the same end state, so
    // both branches reach success and only a throw becomes a failure.
    if (repository_->deleteDashboard(id)) {
      getLogger().debug(QStringLiteral("DeleteDashboardUseCase: Deleted dashboard from local: ") + id);
    } else {
      getLogger().warning(QStringLiteral("DeleteDashboardUseCase: Dashboard not found in local: ") + id);
    }
    return success();
  } catch (const std::exception& e) {
    error = errorText(e);
  } catch (...) {
    error = kUnknownError;
  }
  getLogger().error(QStringLiteral("DeleteDashboardUseCase: Failed to delete dashboard ") + id, error);
  return Failure{DeleteDashboardFailure{QStringLiteral("Failed to delete dashboard: ") + error}};
}

SyncDashboardsUseCase::SyncDashboardsUseCase(std::shared_ptr<AbstractDashboardRepository> repository)
    : repository_(std::move(repository)) {}

Result<SyncDashboardsResult, SyncDashboardsFailure> SyncDashboardsUseCase::call(const NoParams&) const {
  QString error;
  try {
    DashboardLoad load = repository_->loadDashboardsWithNotices();
    // The count is read before the next line moves the list out; logged after the move it would be
    // 0. Notices travel with the success value and do not turn the load into a failure.
    getLogger().debug(QStringLiteral("SyncDashboardsUseCase: Loaded %1 local dashboards").arg(load.dashboards.size()));
    return Success{SyncDashboardsResult{std::move(load.dashboards), std::move(load.notices)}};
  } catch (const std::exception& e) {
    error = errorText(e);
  } catch (...) {
    error = kUnknownError;
  }
  getLogger().error(QStringLiteral("SyncDashboardsUseCase: Sync failed"), error);
  return Failure{SyncDashboardsFailure{QStringLiteral("Sync failed: ") + error}};
}

}  // namespace vadavuv::dashboard
