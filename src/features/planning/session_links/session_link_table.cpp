/*
 * Supplies the table description for session link rows and builds the companion that carries a new
 * link's values.
 */
#include "features/planning/session_links/session_link_table.h"

namespace vadavuv::planning {

const db::TableDescription& SessionLinkEntity::table() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const auto t = describeTable(QStringLiteral("session_links"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

SessionLinksCompanion SessionLinksCompanion::insert(const QString& id, const QString& plannedSessionId,
                                                    const QString& trainingSessionId, SessionLinkType linkType,
                                                    const QDateTime& createdDate, db::Value<QString> notes) {
  SessionLinksCompanion c;
  c.id = id;
  c.plannedSessionId = plannedSessionId;
  c.trainingSessionId = trainingSessionId;
  c.linkType = linkType;
  c.createdDate = createdDate;
  // Taken by value, so it can be moved.
  c.notes = std::move(notes);
  return c;
}

}  // namespace vadavuv::db
