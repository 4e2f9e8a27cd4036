#pragma once

#include <QDate>

#include <map>
#include <vector>

#include "utils/json.h"

namespace vadavuv::db {

// Process-wide per-day caches shared through the service registry. Entries are the records'
// map forms, so this type does not depend on the domain libraries. Nothing fills them yet.
class DataFrame {
 public:
  static DataFrame& instance();

  std::map<QDate, Json> dailyActivity;
  std::map<QDate, std::vector<Json>> sleeps;
  std::map<QDate, std::vector<Json>> stress;
  std::map<QDate, std::vector<Json>> tags;
  std::map<QDate, std::vector<Json>> trainingSessions;

  void clear();
};

}  // namespace vadavuv::db
