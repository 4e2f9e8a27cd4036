#pragma once

#include "features/dashboard/data/dashboard.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace vadavuv::dashboard {

// A dashboard id that could name a file outside the dashboards folder.
class DashboardIdError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One load of the stored dashboards, with what the user should be told about it: files that
// were kept as they are without being read, fields and widgets that were left out.
struct DashboardLoad {
  std::vector<Dashboard> dashboards;
  std::vector<QString> notices;
};

// Stored dashboards. Loads never throw (unreadable files are logged, named in the load's notices
// and left out); saves pass every failure on. Safe to call from any thread.
class AbstractDashboardRepository {
 public:
  virtual ~AbstractDashboardRepository() = default;

  // Sorted by lower-cased name.
  virtual std::vector<Dashboard> loadDashboards() = 0;
  virtual DashboardLoad loadDashboardsWithNotices() { return {loadDashboards(), {}}; }
  // The first loaded dashboard of exactly that name.
  virtual std::optional<Dashboard> getDashboardByName(const QString& name) = 0;
  // Replaces the dashboard's file; throws DashboardIdError or std::runtime_error.
  virtual void saveSingleDashboard(const Dashboard& dashboard) = 0;
  // In list order; the first failure ends it.
  virtual void saveDashboards(const std::vector<Dashboard>& dashboards) = 0;
  // True when a file was deleted; throws DashboardIdError for an id that is no safe file name,
  // and std::runtime_error when the id's file holds something else (it is kept).
  virtual bool deleteDashboard(const QString& id) = 0;
};

}  // namespace vadavuv::dashboard
