/*
 * Builds the description of four training tables from the column lists in the header, adding what
 * those lists leave out: the SQL table name and the key columns. The descriptions are
 * function-local statics, so each is built on first call and its reference stays valid afterwards.
 */
#include "features/training/data/entity/training_session_tables.h"

namespace vadavuv::training {

const db::TableDescription& TrainingSessionEntity::table() {
  static const auto t = describeTable(QStringLiteral("training_sessions"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

const db::TableDescription& TrainingSessionSessionEntity::table() {
  static const auto t = describeTable(QStringLiteral("training_session_sessions"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

const db::TableDescription& SessionLap::table() {
  static const auto t = describeTable(QStringLiteral("training_session_laps"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

// The key is the pair, since neither column alone tells two rows of this link table apart.
const db::TableDescription& TrainingSessionDeviceEntity::table() {
  static const auto t = describeTable(QStringLiteral("training_session_devices"), columnDescriptions(), {QStringLiteral("session_id"), QStringLiteral("device_id")});
  return t;
}

// The copy keeps the lap's own id and session_id; only the sub-session changes.
SessionLap SessionLap::copyWith(const QString& newSubSessionId) const {
  SessionLap copy = *this;
  copy.subSessionId = newSubSessionId;
  return copy;
}

}  // namespace vadavuv::db
