#pragma once

#include "navigation/commands/command_services.h"

#include <functional>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::search {

// The palette's search over the local database; its training results open the session's page.
// Sleep and activity have no screens yet, so their rows open nothing.
class DatabaseCommandSearch : public ui::components::CommandSearchProvider {
 public:
  // `database` gives the open database, or null when there is none (the search finds nothing).
  DatabaseCommandSearch(std::function<db::Database*()> database, std::function<void(const QString&)> openTraining)
      : database_(std::move(database)), openTraining_(std::move(openTraining)) {}

  std::vector<Json> search(const QString& text) override;
  void openTrainingSession(const QString& id) override;
  void openSleep(const QString&, const QString&, const QString&) override {}
  void openActivity(const QDate&, const QString&, const QString&) override {}

 private:
  std::function<db::Database*()> database_;
  std::function<void(const QString&)> openTraining_;
};

}  // namespace vadavuv::search
