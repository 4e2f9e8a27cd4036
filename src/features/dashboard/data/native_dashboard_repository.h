#pragma once

#include "features/dashboard/data/abstract_dashboard_repository.h"

#include <QString>

#include <functional>
#include <map>
#include <mutex>

namespace vadavuv::dashboard {

// True for a lower- or upper-case UUID text with hyphens.
bool isUuidText(const QString& text);
// Empty when `id` may name a file in the dashboards folder, else why it may not.
QString unsafeDashboardIdReason(const QString& id);

// A stored dashboard file larger than this is not read (it is kept as it is and named in the
// load's notices), and a save that would write a larger one is refused.
inline constexpr qint64 kMaxStoredDashboardBytes = 16 * 1024 * 1024;

// One compact JSON file per dashboard, "<base>/dashboards/<id>.json". Every write goes to a
// temporary file in the same folder that then replaces the old file, so a crash mid-write never
// leaves a truncated dashboard. Nothing is cached: every load reads the folder again, each file
// once. A load moves a file that is not named by its id to "<id>.json" (an id that is taken, or
// no UUID, gets a new one) and gives repeated widget ids new ones, changing nothing else in it.
class NativeDashboardRepository : public AbstractDashboardRepository {
 public:
  // Runs after the new content is complete in the temporary file and before it replaces the
  // dashboard's file; throwing there abandons the write, as a crash at that moment would.
  using BeforeReplace = std::function<void(const QString& filePath)>;

  explicit NativeDashboardRepository(QString baseDirectory, std::function<QString()> newId = {},
                                     BeforeReplace beforeReplace = {});

  QString baseDirectory() const { return base_; }
  QString dashboardsFolder() const;
  QString dashboardFilePath(const QString& id) const;

  std::vector<Dashboard> loadDashboards() override;
  DashboardLoad loadDashboardsWithNotices() override;
  std::optional<Dashboard> getDashboardByName(const QString& name) override;
  void saveSingleDashboard(const Dashboard& dashboard) override;
  void saveDashboards(const std::vector<Dashboard>& dashboards) override;
  bool deleteDashboard(const QString& id) override;

 private:
  struct ReadFile;
  DashboardLoad loadLocked();
  void writeFile(const QString& path, const QByteArray& bytes) const;

  QString base_;
  std::function<QString()> newId_;
  BeforeReplace beforeReplace_;
  // One file operation at a time: loads run on a worker thread while the screens save.
  mutable std::mutex mutex_;
};

}  // namespace vadavuv::dashboard
