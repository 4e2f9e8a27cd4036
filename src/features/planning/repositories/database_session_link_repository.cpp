#include "features/planning/repositories/database_session_link_repository.h"

#include "data/table/database.h"
#include "features/planning/session_links/session_link_table.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::planning {

namespace {

SessionLink fromEntity(const planning::SessionLinkEntity& e) {
  return SessionLink{e.id, e.plannedSessionId, e.trainingSessionId, e.linkType, e.createdDate, e.notes};
}

}  // namespace

std::vector<SessionLink> DatabaseSessionLinkRepository::getLinksForTrainingSession(const QString& trainingSessionId) {
  std::vector<SessionLink> out;
  try {
    for (const auto& e :
         database_.from<planning::SessionLinkEntity>().where(QStringLiteral("training_session_id"), trainingSessionId).get()) {
      out.push_back(fromEntity(e));
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get links for training session: ") + trainingSessionId,
                      QString::fromUtf8(e.what()));
    out.clear();
  }
  return out;
}

std::optional<QString> DatabaseSessionLinkRepository::getLinkedPlannedSession(const QString& trainingSessionId) {
  try {
    auto rows = database_.from<planning::SessionLinkEntity>()
                    .where(QStringLiteral("training_session_id"), trainingSessionId)
                    .limit(1)
                    .get();
    if (rows.empty()) return std::nullopt;
    return rows.front().plannedSessionId;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get linked planned session for: ") + trainingSessionId,
                      QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

bool DatabaseSessionLinkRepository::deleteSessionLink(const QString& linkId) {
  try {
    const qint64 removed = database_.from<planning::SessionLinkEntity>().where(QStringLiteral("id"), linkId).remove();
    if (removed > 0) getLogger().debug(QStringLiteral("Deleted session link: ") + linkId);
    return removed > 0;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to delete session link: ") + linkId, QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace vadavuv::planning
