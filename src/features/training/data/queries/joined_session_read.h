#pragma once

#include "features/training/data/entity/training_session_tables.h"
#include "features/training/model/session_device.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
class Row;
}  // namespace vadavuv::db

namespace vadavuv::training {

// The rows of one session gathered from the joined read.
struct JoinedSession {
  training::TrainingSessionEntity session;
  std::vector<training::TrainingSessionSessionEntity> subSessions;  // first-seen order, each id once
  std::vector<training::SessionLap> laps;                           // each lap id once
};

struct JoinedSessions {
  std::vector<JoinedSession> sessions;  // in the order their ids first appear
  QHash<QString, Device> devices;       // under the decimal text of the device id

  std::optional<Device> deviceOf(const training::TrainingSessionEntity& session) const;
  QStringList ids() const;
};

// Groups the rows of a join of training_sessions (alias "s") with training_session_sessions
// ("ss"), training_session_laps ("l") and devices ("d"), row by row.
JoinedSessions groupJoinedRows(const std::vector<db::Row>& rows);

// The joined read with a fixed filter and ordering written by the caller in code (never outside
// text: values go in args). Left outer joins unless innerJoins is set.
JoinedSessions readJoinedSessions(db::Database& database, const QString& whereSql, const db::SqlArgs& args,
                                  const QString& orderBySql, bool innerJoins = false);

}  // namespace vadavuv::training
