#pragma once

#include "navigation/commands/command_services.h"

#include <functional>
#include <memory>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::search {

// The palette's search over the local database; its training results open the session's page,
// its sleep results the night's details page, its activity results the day's activity details.
class DatabaseCommandSearch : public ui::components::CommandSearchProvider {
 public:
  // `database` is null when there is none (the search finds nothing).
  using OpenSleep = std::function<void(const QString& id, const QString& integration, const QString& title)>;
  using OpenActivity = std::function<void(const QDate& day, const QString& integration, const QString& title)>;
  DatabaseCommandSearch(std::shared_ptr<db::Database> database, std::function<void(const QString&)> openTraining,
                        OpenSleep openSleep = {}, OpenActivity openActivity = {})
      : database_(std::move(database)),
        openTraining_(std::move(openTraining)),
        openSleep_(std::move(openSleep)),
        openActivity_(std::move(openActivity)) {}

  std::vector<Json> search(const QString& text) override;
  std::function<std::vector<Json>()> searchTask(const QString& text) override;
  void openTrainingSession(const QString& id) override;
  void openSleep(const QString& id, const QString& integration, const QString& title) override {
    if (openSleep_) openSleep_(id, integration, title);
  }
  void openActivity(const QDate& day, const QString& integration, const QString& title) override {
    if (openActivity_) openActivity_(day, integration, title);
  }
  // Read at each search, so a changed unit shows in the next results.
  void setUsesMiles(std::function<bool()> usesMiles) { usesMiles_ = std::move(usesMiles); }
  bool usesMiles() const override { return usesMiles_ && usesMiles_(); }

 private:
  std::shared_ptr<db::Database> database_;
  std::function<void(const QString&)> openTraining_;
  OpenSleep openSleep_;
  OpenActivity openActivity_;
  std::function<bool()> usesMiles_;
};

}  // namespace vadavuv::search
