#pragma once

#include "features/dashboard/data/dashboard.h"
#include "utils/result.h"

#include <QString>

#include <memory>
#include <vector>

namespace vadavuv::dashboard {

class AbstractDashboardRepository;

struct SaveDashboardParams {
  Dashboard dashboard;
};
struct UpdateDashboardParams {
  Dashboard oldDashboard;
  Dashboard newDashboard;
};
struct DeleteDashboardParams {
  QString dashboardId;
};
struct NoParams {};
// The one read of the stored dashboards that a load makes, with its notices.
struct SyncDashboardsResult {
  std::vector<Dashboard> dashboards;
  std::vector<QString> notices;
};

struct SaveDashboardFailure {
  QString message;
};
struct UpdateDashboardFailure {
  QString message;
};
struct DeleteDashboardFailure {
  QString message;
};
struct SyncDashboardsFailure {
  QString message;
};

// The use cases between the screens and the dashboard files: each logs what it did and turns
// every error into a failure value; none throws.
class SaveDashboardUseCase {
 public:
  explicit SaveDashboardUseCase(std::shared_ptr<AbstractDashboardRepository> repository);
  Result<void, SaveDashboardFailure> call(const SaveDashboardParams& params) const;

 private:
  std::shared_ptr<AbstractDashboardRepository> repository_;
};

// Writes the new dashboard, then deletes the old id's file when the id changed.
class UpdateDashboardUseCase {
 public:
  explicit UpdateDashboardUseCase(std::shared_ptr<AbstractDashboardRepository> repository);
  Result<void, UpdateDashboardFailure> call(const UpdateDashboardParams& params) const;

 private:
  std::shared_ptr<AbstractDashboardRepository> repository_;
};

// A missing file is a success (logged as a warning).
class DeleteDashboardUseCase {
 public:
  explicit DeleteDashboardUseCase(std::shared_ptr<AbstractDashboardRepository> repository);
  Result<void, DeleteDashboardFailure> call(const DeleteDashboardParams& params) const;

 private:
  std::shared_ptr<AbstractDashboardRepository> repository_;
};

// The folder check and a read of every file, run before the home page loads its dashboards.
class SyncDashboardsUseCase {
 public:
  explicit SyncDashboardsUseCase(std::shared_ptr<AbstractDashboardRepository> repository);
  Result<SyncDashboardsResult, SyncDashboardsFailure> call(const NoParams& params = {}) const;

 private:
  std::shared_ptr<AbstractDashboardRepository> repository_;
};

}  // namespace vadavuv::dashboard
