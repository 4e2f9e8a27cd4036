#pragma once

#include "features/dashboard/data/abstract_dashboard_repository.h"

#include <QString>

#include <functional>

namespace vadavuv::dashboard {

// True for a lower- or upper-case UUID text with hyphens.
bool isUuidText(const QString& text);
// Empty when `id` may name a file in the dashboards folder, else why it may not.
QString unsafeDashboardIdReason(const QString& id);

// One compact JSON file per dashboard, "<base>/dashboards/<id>.json". Every write goes to a
// temporary file in the same folder that then replaces the old file, so a crash mid-write never
// leaves a truncated dashboard. Nothing is cached: every load reads the folder again.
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
  std::optional<Dashboard> getDashboardByName(const QString& name) override;
  void saveSingleDashboard(const Dashboard& dashboard) override;
  void saveDashboards(const std::vector<Dashboard>& dashboards) override;
  bool deleteDashboard(const QString& id) override;

 private:
  void migrateDashboards();
  void giveNewId(const QString& path, const Dashboard& dashboard);
  std::vector<Dashboard> loadAllDashboards() const;
  void writeFile(const QString& path, const QByteArray& bytes) const;

  QString base_;
  std::function<QString()> newId_;
  BeforeReplace beforeReplace_;
};

}  // namespace vadavuv::dashboard
