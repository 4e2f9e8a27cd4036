/*
 * Connects planned sessions with performed ones, reading performed sessions and link rows from the
 * database and planned sessions from their repository. A typical path asks for the status of a
 * list, offers the unlinked sessions of a day, then stores the chosen pair and copies the
 * template's tags onto the performed session. Link checks and the insert share a transaction,
 * while the tag copy follows it and cannot undo the link. Database errors are caught in the method
 * that meets them, logged, and turned into an empty or false answer.
 */
#include "features/planning/usecases/session_linking_service.h"

#include "data/table/database.h"
#include "data/table/database_error.h"
#include "features/planning/session_links/session_link_table.h"
#include "features/tags/template_tags.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/data/session_entity_summary.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::planning {

namespace {

QString linkingErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// QDateTime built from a date and a time without a zone is in local time, so this is midnight on
// the user's clock, not in UTC.
QDateTime localMidnightOf(const QDate& day) { return QDateTime(day, QTime(0, 0)); }

}  // namespace

QString ExistingLinkDetails::toString() const {
  return QStringLiteral("ExistingLinkDetails(sessionLink: ") + sessionLink.toString() +
         QStringLiteral(", trainingSession: ") + trainingSession.id + QStringLiteral(")");
}

// The database is held by reference and has to outlive the service. An empty now falls back to the
// system clock; passing one fixes the link's creation time and the fallback start time of copied
// tags.
SessionLinkingService::SessionLinkingService(std::shared_ptr<AbstractSessionLinkRepository> links,
                                             std::shared_ptr<AbstractPlannedTrainingSessionRepository> plannedSessions,
                                             db::Database& database, std::function<QDateTime()> now)
    : links_(std::move(links)),
      plannedSessions_(std::move(plannedSessions)),
      database_(database),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }) {}

// Each session of the list gets an entry, unlinked ones with a default SessionLinkStatus. After an
// error the map is empty, so a missing key means the status is unknown, not that the session is
// unlinked.
QHash<QString, SessionLinkStatus> SessionLinkingService::getSessionLinkingStatus(
    const std::vector<PlannedTrainingSession>& sessions) {
  QHash<QString, SessionLinkStatus> out;
  // Keeps an empty id list out of the IN condition below.
  if (sessions.empty()) return out;
  try {
    db::SqlArgs ids;
    ids.reserve(sessions.size());
    for (const auto& s : sessions) ids.emplace_back(s.id);
    QHash<QString, QString> linked;
    // The first row read for a planned session wins; later rows for the same id are ignored
    // instead of overwriting it.
    for (const auto& row : database_.from<SessionLinkEntity>().whereIn(QStringLiteral("planned_session_id"), ids).get())
      if (!linked.contains(row.plannedSessionId)) linked.insert(row.plannedSessionId, row.trainingSessionId);
    for (const auto& s : sessions) {
      const auto it = linked.constFind(s.id);
      out.insert(s.id, it == linked.constEnd() ? SessionLinkStatus{} : SessionLinkStatus{true, *it});
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get session linking status"), linkingErrorText(e));
    // Drops entries already filled in, so a caller gets the full list or nothing.
    out.clear();
  }
  return out;
}

std::vector<training::TrainingSession> SessionLinkingService::getPossibleMatchesForPlannedSession(
    const PlannedTrainingSession& session) {
  std::vector<training::TrainingSession> out;
  try {
    // The day is taken after converting to local time. A session scheduled at 23:30 UTC belongs to
    // the next day for a user two hours ahead, where it is 01:30.
    const QDate day = session.scheduledDate.toLocalTime().date();
    const QDateTime dayStart = localMidnightOf(day);
    // Midnight of the following date, not 24 hours later, so days of 23 or 25 hours around a clock
    // change are covered in full. The range is half-open: a session starting exactly at the next
    // midnight belongs to the next day.
    const QDateTime nextDayStart = localMidnightOf(day.addDays(1));
    const auto rows = database_.from<training::TrainingSessionEntity>()
                          .whereOp(QStringLiteral("start_time"), QStringLiteral(">="), dayStart.toSecsSinceEpoch())
                          .whereOp(QStringLiteral("start_time"), QStringLiteral("<"), nextDayStart.toSecsSinceEpoch())
                          .orderBy(QStringLiteral("start_time"))
                          .get();
    for (const auto& row : rows) {
      // Asks the link repository once per session of that day; a linked session is left out
      // because createManualLink would refuse it.
      if (links_->isTrainingSessionLinked(row.id)) continue;
      out.push_back(training::fromEntitySession(row));
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get possible matches for planned session"), linkingErrorText(e));
    out.clear();
  }
  return out;
}

// Empty when there is no link, when the linked performed session has no row, or when reading
// fails; the last two are told apart only in the log. If the repository gives several links, the
// first one is used.
std::optional<ExistingLinkDetails> SessionLinkingService::getExistingLinkDetails(const QString& plannedSessionId) {
  try {
    const auto links = links_->getLinksForPlannedSession(plannedSessionId);
    if (links.empty()) return std::nullopt;
    const SessionLink& link = links.front();
    auto row = database_.from<training::TrainingSessionEntity>()
                   .where(QStringLiteral("id"), link.trainingSessionId)
                   .limit(1)
                   .getSingleOrNull();
    if (!row) {
      getLogger().warning(QStringLiteral("Training session ") + link.trainingSessionId +
                          QStringLiteral(" not found for link ") + link.id);
      return std::nullopt;
    }
    return ExistingLinkDetails{link, training::fromEntitySession(*row)};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get existing link details for planned session: ") + plannedSessionId,
                      linkingErrorText(e));
    return std::nullopt;
  }
}

// False covers both a refusal, logged as a warning, and an error, logged as an error. True means
// the link is stored, whether or not the tags could be copied.
bool SessionLinkingService::createManualLink(const QString& plannedSessionId, const QString& trainingSessionId,
                                             const std::optional<QString>& notes) {
  bool stored = false;
  try {
    stored = database_.transaction([&] {
      // Counting before the transaction would leave a gap in which another link could be added
      // between the check and the insert.
      const qint64 plannedLinks =
          database_.from<SessionLinkEntity>().where(QStringLiteral("planned_session_id"), plannedSessionId).count();
      const qint64 trainingLinks =
          database_.from<SessionLinkEntity>().where(QStringLiteral("training_session_id"), trainingSessionId).count();
      // Checked first, so when both sessions are already linked the log names the planned one.
      if (plannedLinks > 0) {
        getLogger().warning(QStringLiteral("Planned session ") + plannedSessionId + QStringLiteral(" is already linked"));
        return false;
      }
      if (trainingLinks > 0) {
        getLogger().warning(QStringLiteral("Training session ") + trainingSessionId + QStringLiteral(" is already linked"));
        return false;
      }
      const QString text = notes && !notes->isEmpty() ? *notes : QStringLiteral("Manually linked by user");
      const SessionLink link{QString(), plannedSessionId, trainingSessionId, SessionLinkType::manual, now_(), text};
      // Thrown instead of returning false, so the transaction is left through an exception and the
      // handler below logs an error; a plain false stands for a refused link.
      if (!links_->createSessionLink(link)) throw db::DatabaseException(QStringLiteral("the link was not stored"));
      return true;
    });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to create manual link"), linkingErrorText(e));
    return false;
  }
  if (!stored) return false;
  // Runs after the transaction on purpose of order: copyTemplateTags handles its own
  // std::exceptions, so a failed copy leaves the stored link and the true result in place.
  copyTemplateTags(plannedSessionId, trainingSessionId);
  getLogger().debug(QStringLiteral("Manually linked planned session ") + plannedSessionId +
                    QStringLiteral(" to training session ") + trainingSessionId);
  return true;
}

void SessionLinkingService::copyTemplateTags(const QString& plannedSessionId, const QString& trainingSessionId) {
  try {
    // Searches the full list for the id. The match is moved out of the list, and the loop stops at
    // once so the emptied element is not used again.
    std::optional<PlannedTrainingSession> planned;
    for (auto& s : plannedSessions_->getPlannedSessions()) {
      if (s.id == plannedSessionId) {
        planned = std::move(s);
        break;
      }
    }
    if (!planned) {
      getLogger().warning(QStringLiteral("Planned session ") + plannedSessionId + QStringLiteral(" not found"));
      return;
    }
    const auto templateTags = tags::getTemplateTagsWithAbstractTag(database_, planned->templateId);
    auto row = database_.from<training::TrainingSessionEntity>()
                   .where(QStringLiteral("id"), trainingSessionId)
                   .limit(1)
                   .getSingleOrNull();
    if (!row) {
      getLogger().warning(QStringLiteral("Training session ") + trainingSessionId + QStringLiteral(" not found"));
      return;
    }
    // A session without a start time is tagged at the current time, and one without an end time
    // gets a tag that ends when it starts.
    const QDateTime start = row->startTime.value_or(now_());
    const QDateTime end = row->endTime.value_or(start);
    for (const auto& t : templateTags) {
      tags::Tag tag;
      // Built from both ids, so the same session and abstract tag give the same tag id each time:
      // session s1 with abstract tag a7 gives s1_a7.
      tag.id = trainingSessionId + QLatin1Char('_') + t.abstractTag.id;
      tag.abstractTagId = t.abstractTag.id;
      tag.startTime = start;
      tag.endTime = end;
      tag.startDay = localMidnightOf(start.toLocalTime().date());
      tag.endDay = localMidnightOf(end.toLocalTime().date());
      tag.sessionId = trainingSessionId;
      tag.comment = QStringLiteral("Copied from planned session template");
      tag.integration = QStringLiteral("vadavuv");
      tags::insertTag(database_, tag);
    }
    getLogger().debug(QStringLiteral("Copied ") + QString::number(templateTags.size()) +
                      QStringLiteral(" tags from planned session ") + plannedSessionId +
                      QStringLiteral(" to training session ") + trainingSessionId);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to copy tags from planned session ") + plannedSessionId +
                          QStringLiteral(" to training session ") + trainingSessionId,
                      linkingErrorText(e));
  }
}

bool SessionLinkingService::removeLink(const QString& linkId) {
  try {
    const bool removed = links_->deleteSessionLink(linkId);
    if (removed) getLogger().debug(QStringLiteral("Removed session link: ") + linkId);
    return removed;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to remove link: ") + linkId, linkingErrorText(e));
    return false;
  }
}

}  // namespace vadavuv::planning
