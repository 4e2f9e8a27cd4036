/*
 * Fills in the devices of sessions that are already built. Links and device rows are read together
 * in batches, grouped by session id in a hash, and then moved into the matching sessions, which
 * avoids one query per session.
 */
#include "features/training/data/queries/session_devices_read.h"

#include "data/table/database.h"
#include "data/table/table_query.h"
#include "features/devices/device_table.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/model/session_model.h"

#include <QHash>

#include <algorithm>

namespace vadavuv::training {

namespace {

// Ids per statement, well under SQLite's limit of bound parameters.
constexpr std::size_t kIdsPerRead = 500;

}  // namespace

void attachSessionDevices(db::Database& database, std::vector<TrainingSession>& sessions) {
  if (sessions.empty()) return;
  QHash<QString, std::vector<SessionDevice>> bySession;
  // The outer join keeps a link whose device row is missing. The prefixes sd and d keep the
  // columns of the two tables apart, and the mappers below rely on the same prefixes.
  const QString head = QStringLiteral("SELECT ") +
                       db::aliasedColumns(training::TrainingSessionDeviceEntity::table(), QStringLiteral("sd")) +
                       QStringLiteral(", ") + db::aliasedColumns(devices::DeviceEntity::table(), QStringLiteral("d")) +
                       QStringLiteral(" FROM training_session_devices AS sd LEFT OUTER JOIN devices AS d ON d.id = "
                                      "sd.device_id WHERE sd.session_id IN (");
  // With 1201 sessions the batches are 0 to 499, 500 to 999 and 1000 to 1200.
  for (std::size_t from = 0; from < sessions.size(); from += kIdsPerRead) {
    const std::size_t to = std::min(sessions.size(), from + kIdsPerRead);
    db::SqlArgs args;
    QStringList marks;
    // Adds one placeholder per bound id, so the two counts must stay equal.
    for (std::size_t i = from; i < to; ++i) {
      args.emplace_back(sessions[i].id);
      marks << QStringLiteral("?");
    }
    // Ordering by rowid gives each session's devices a stable order, which push_back below
    // preserves.
    const auto rows = database.select(head + marks.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY sd.rowid"),
                                      args);
    for (const db::Row& row : rows) {
      const auto entry = training::TrainingSessionDeviceEntity::map(row, QStringLiteral("sd"));
      SessionDevice d;
      d.sessionId = entry.sessionId;
      d.deviceId = entry.deviceId;
      d.role = sessionDeviceRoleFromString(entry.deviceRole);
      // A null or absent d.id means the join found no device, so only the id from the link is
      // kept.
      const db::SqlValue* deviceRowId = row.find(QStringLiteral("d.id"));
      if (deviceRowId && !db::isNull(*deviceRowId)) {
        const auto r = devices::DeviceEntity::map(row, QStringLiteral("d"));
        d.device = Device{r.id, r.serialNumber, r.manufacturerId, r.manufacturer, r.product, r.deviceType};
      } else {
        d.device.id = entry.deviceId;
      }
      d.sourceDeviceName = entry.sourceDeviceName;
      d.sourceDeviceSerial = entry.sourceDeviceSerial;
      bySession[entry.sessionId].push_back(std::move(d));
    }
  }
  // A session without links keeps the sessionDevices it came with.
  for (TrainingSession& s : sessions) {
    auto it = bySession.find(s.id);
    if (it != bySession.end()) s.sessionDevices = std::move(*it);
  }
}

}  // namespace vadavuv::training
