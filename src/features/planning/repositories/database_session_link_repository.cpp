/*
 * Turns calls about session links into single queries on the database and rows back into
 * SessionLink values. A std::exception is caught and logged in the method where it arises and
 * becomes that method's empty answer: false, nullopt or an empty list. A caller therefore cannot
 * tell a failed query from one that found nothing except through the log. No result is kept
 * between calls, so every answer comes from a fresh query.
 */
#include "features/planning/repositories/database_session_link_repository.h"

#include "data/table/database.h"
#include "features/planning/session_links/session_link_table.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::planning {

namespace {

// The values go in by position, so their order here has to follow that of SessionLink; two
// neighbouring strings swapped would still compile.
SessionLink linkFromEntity(const planning::SessionLinkEntity& e) {
  return SessionLink{e.id, e.plannedSessionId, e.trainingSessionId, e.linkType, e.createdDate, e.notes};
}

QString linkErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

// An empty function counts as not given and is replaced by a random UUID or the local clock, so
// newId_ and now_ can be called later without a check.
DatabaseSessionLinkRepository::DatabaseSessionLinkRepository(db::Database& database, std::function<QString()> newId,
                                                             std::function<QDateTime()> now)
    : database_(database),
      newId_(newId ? std::move(newId) : [] { return Uuid().v4(); }),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }) {}

bool DatabaseSessionLinkRepository::createSessionLink(const SessionLink& link) {
  try {
    // Only a link with an empty id gets a new id and the current time; one that brings its id is
    // stored with its own createdDate. The caller's link stays unchanged, so the generated id
    // shows up in the log but not in the result.
    const SessionLink stored = link.id.isEmpty() ? link.copyWith(newId_(), now_()) : link;
    const db::Value<QString> notes(stored.notes);  // NULL when absent
    database_.insert(SessionLinksCompanion::insert(stored.id, stored.plannedSessionId, stored.trainingSessionId,
                                                   stored.linkType, stored.createdDate, notes));
    getLogger().debug(QStringLiteral("Created session link: ") + stored.id);
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to create session link"), linkErrorText(e));
    return false;
  }
}

bool DatabaseSessionLinkRepository::deleteSessionLink(const QString& linkId) {
  try {
    // remove() gives a row count: 1 becomes true, while 0, for an id no row has, becomes false
    // without an error being logged.
    const qint64 removed = database_.from<SessionLinkEntity>().where(QStringLiteral("id"), linkId).remove();
    getLogger().debug(QStringLiteral("Deleted session link: ") + linkId);
    return removed > 0;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to delete session link: ") + linkId, linkErrorText(e));
    return false;
  }
}

// False also stands for a query that failed, so it does not prove that the session has no link.
bool DatabaseSessionLinkRepository::isPlannedSessionLinked(const QString& plannedSessionId) {
  try {
    return database_.from<SessionLinkEntity>().where(QStringLiteral("planned_session_id"), plannedSessionId).count() > 0;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to check if planned session is linked: ") + plannedSessionId,
                      linkErrorText(e));
    return false;
  }
}

bool DatabaseSessionLinkRepository::isTrainingSessionLinked(const QString& trainingSessionId) {
  try {
    return database_.from<SessionLinkEntity>().where(QStringLiteral("training_session_id"), trainingSessionId).count() >
           0;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to check if training session is linked: ") + trainingSessionId,
                      linkErrorText(e));
    return false;
  }
}

std::optional<QString> DatabaseSessionLinkRepository::getLinkedTrainingSession(const QString& plannedSessionId) {
  try {
    // One row is enough for the answer. The query sets no order, so with several links for the
    // session the database decides which one is returned.
    auto rows =
        database_.from<SessionLinkEntity>().where(QStringLiteral("planned_session_id"), plannedSessionId).limit(1).get();
    if (rows.empty()) return std::nullopt;
    return rows.front().trainingSessionId;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get linked training session for: ") + plannedSessionId, linkErrorText(e));
    return std::nullopt;
  }
}

std::optional<QString> DatabaseSessionLinkRepository::getLinkedPlannedSession(const QString& trainingSessionId) {
  try {
    auto rows =
        database_.from<SessionLinkEntity>().where(QStringLiteral("training_session_id"), trainingSessionId).limit(1).get();
    // No row is an ordinary result and is not logged, unlike the exception below, which gives the
    // same nullopt.
    if (rows.empty()) return std::nullopt;
    return rows.front().plannedSessionId;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get linked planned session for: ") + trainingSessionId, linkErrorText(e));
    return std::nullopt;
  }
}

std::vector<SessionLink> DatabaseSessionLinkRepository::getLinksForPlannedSession(const QString& plannedSessionId) {
  // Declared outside the try so that the handler can reach it and both paths return the same list.
  std::vector<SessionLink> out;
  try {
    for (const auto& e :
         database_.from<SessionLinkEntity>().where(QStringLiteral("planned_session_id"), plannedSessionId).get())
      out.push_back(linkFromEntity(e));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get links for planned session: ") + plannedSessionId, linkErrorText(e));
    // Drops rows already converted, for example two of five when the third throws, so the caller
    // gets the whole list or none of it.
    out.clear();
  }
  return out;
}

std::vector<SessionLink> DatabaseSessionLinkRepository::getLinksForTrainingSession(const QString& trainingSessionId) {
  std::vector<SessionLink> out;
  try {
    for (const auto& e :
         database_.from<SessionLinkEntity>().where(QStringLiteral("training_session_id"), trainingSessionId).get())
      out.push_back(linkFromEntity(e));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get links for training session: ") + trainingSessionId,
                      linkErrorText(e));
    out.clear();
  }
  return out;
}

}  // namespace vadavuv::planning
