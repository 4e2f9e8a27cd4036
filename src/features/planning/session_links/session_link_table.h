/*
 * Defines the session link table from one column list, which both macros expand, so the row and
 * its companion keep the same columns.
 */
#pragma once

#include "data/table/table_macros.h"
#include "features/planning/session_links/session_link_type.h"

namespace vadavuv::planning {

// Only notes may be null. linkType goes through its converter, so a manual link is stored as 1.
#define VADAVUV_SESSION_LINKS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(plannedSessionId, "planned_session_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(trainingSessionId, "training_session_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(linkType, "link_type", ::vadavuv::planning::SessionLinkTypeColumn, NotNull, "", "") \
  C(createdDate, "created_date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(notes, "notes", ::vadavuv::db::Text, Nullable, "", "")

// Insert asks for each column except notes, which defaults to an empty Value.
VADAVUV_DB_ROW(SessionLinkEntity, VADAVUV_SESSION_LINKS_COLUMNS)
VADAVUV_DB_COMPANION_EX(SessionLinksCompanion, SessionLinkEntity, VADAVUV_SESSION_LINKS_COLUMNS,
  static SessionLinksCompanion insert(const QString& id, const QString& plannedSessionId, const QString& trainingSessionId, ::vadavuv::planning::SessionLinkType linkType, const QDateTime& createdDate, ::vadavuv::db::Value<QString> notes = {});)


}  // namespace vadavuv::planning
