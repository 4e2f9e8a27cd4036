#pragma once

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

struct TrainingSession;

// The save pipeline's entry to the best efforts: a repository over the given database with a
// fresh UUID generator. Failures reach the caller, which logs them.
class PowerCurveService {
 public:
  static void upsertSessionBestEfforts(db::Database& database, const TrainingSession& session);
};

}  // namespace vadavuv::training
