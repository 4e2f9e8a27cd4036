/*
 * Reads sessions with their sub-sessions, laps and devices in one SQL join, then folds the flat
 * rows back into one entry per session. Laps are joined by session, not by sub-session, so a
 * session with 2 sub-sessions and 3 laps comes back as 6 rows; the grouping removes the repeats by
 * id.
 */
#include "features/training/data/queries/joined_session_read.h"

#include "data/table/database.h"
#include "data/table/table_query.h"
#include "features/devices/device_table.h"

#include <QSet>

namespace vadavuv::training {

namespace {

// A missing column and a null one both count as absent. Asked of an id column, this tells whether
// an outer join found a partner.
bool present(const db::Row& row, const QString& column) {
  const db::SqlValue* v = row.find(column);
  return v && !db::isNull(*v);
}

}  // namespace

std::optional<Device> JoinedSessions::deviceOf(const training::TrainingSessionEntity& session) const {
  const auto it = devices.constFind(QString::number(session.deviceId));
  if (it == devices.cend()) return std::nullopt;
  return *it;
}

QStringList JoinedSessions::ids() const {
  QStringList out;
  for (const auto& s : sessions) out << s.session.id;
  return out;
}

JoinedSessions groupJoinedRows(const std::vector<db::Row>& rows) {
  JoinedSessions out;
  // Holds positions, not pointers, because a growing vector moves its sessions. lapIds is kept
  // parallel to out.sessions and shares these positions.
  QHash<QString, std::size_t> index;
  std::vector<QSet<QString>> lapIds;
  for (const db::Row& row : rows) {
    const auto session = training::TrainingSessionEntity::map(row, QStringLiteral("s"));
    auto found = index.constFind(session.id);
    if (found == index.cend()) {
      // The size before push_back is the position the new session will get: 0 for the first.
      found = index.insert(session.id, out.sessions.size());
      out.sessions.push_back(JoinedSession{session, {}, {}});
      lapIds.emplace_back();
    }
    JoinedSession& group = out.sessions[*found];
    // Read before the sub-session check, so a session without sub-sessions still brings its
    // device.
    if (present(row, QStringLiteral("d.id"))) {
      const auto d = devices::DeviceEntity::map(row, QStringLiteral("d"));
      out.devices.insert(QString::number(d.id),
                         Device{d.id, d.serialNumber, d.manufacturerId, d.manufacturer, d.product, d.deviceType});
    }
    // Laps are gathered only from rows that have a sub-session.
    if (!present(row, QStringLiteral("ss.id"))) continue;
    auto sub = training::TrainingSessionSessionEntity::map(row, QStringLiteral("ss"));
    bool known = false;
    for (auto& existing : group.subSessions) {
      if (existing.id == sub.id) {
        // The last row read wins for a sub-session, while for a lap the first one does.
        existing = sub;  // a repeated id keeps its place
        known = true;
        break;
      }
    }
    if (!known) group.subSessions.push_back(std::move(sub));
    if (present(row, QStringLiteral("l.id"))) {
      auto lap = training::SessionLap::map(row, QStringLiteral("l"));
      if (!lapIds[*found].contains(lap.id)) {
        lapIds[*found].insert(lap.id);
        group.laps.push_back(std::move(lap));
      }
    }
  }
  return out;
}

JoinedSessions readJoinedSessions(db::Database& database, const QString& whereSql, const db::SqlArgs& args,
                                  const QString& orderBySql, bool innerJoins) {
  // Inner joins leave out sessions that lack a sub-session, a lap or a device.
  const QString join = innerJoins ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" LEFT OUTER JOIN ");
  QString sql = QStringLiteral("SELECT ") + db::aliasedColumns(training::TrainingSessionEntity::table(), QStringLiteral("s")) +
                QStringLiteral(", ") +
                db::aliasedColumns(training::TrainingSessionSessionEntity::table(), QStringLiteral("ss")) +
                QStringLiteral(", ") + db::aliasedColumns(training::SessionLap::table(), QStringLiteral("l")) +
                QStringLiteral(", ") + db::aliasedColumns(devices::DeviceEntity::table(), QStringLiteral("d")) +
                QStringLiteral(" FROM training_sessions AS s") + join +
                QStringLiteral("training_session_sessions AS ss ON ss.session_id = s.id") + join +
                QStringLiteral("training_session_laps AS l ON l.session_id = s.id") + join +
                QStringLiteral("devices AS d ON d.id = s.device_id");
  // The filter may use the aliases s, ss, l and d; its question marks take args in order.
  if (!whereSql.isEmpty()) sql += QStringLiteral(" WHERE ") + whereSql;
  if (!orderBySql.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBySql;
  return groupJoinedRows(database.select(sql, args));
}

}  // namespace vadavuv::training
