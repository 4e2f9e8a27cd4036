#pragma once

#include "data/table/database.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace vadavuv::testing {

// A scratch database holding the given tables (created from their descriptions, in order)
// with foreign keys enforced.
class RowTableDatabase {
 public:
  explicit RowTableDatabase(const std::vector<const db::TableDescription*>& tables);
  db::Database& db() { return *db_; }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<db::Database> db_;
};

// 2024-05-01 07:30:00 UTC plus the given milliseconds.
QDateTime sampleInstant(qint64 extraMs = 0);

}  // namespace vadavuv::testing
