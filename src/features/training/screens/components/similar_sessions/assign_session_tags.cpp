/*
 * Opens the tag dialog for one session and chains the search for similar sessions onto it: when
 * the dialog reports stored tags, a callback starts that flow with the same tags and session id.
 * Nothing opens without a database.
 */
#include "features/training/screens/components/similar_sessions/assign_session_tags.h"

#include "data/table/database.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/training/data/similarity/database_candidate_source.h"
#include "features/training/screens/components/similar_sessions/similar_sessions_dialog.h"
#include "utils/uuid.h"

#include <QPointer>

namespace vadavuv::training {

void assignSessionTags(QWidget* context, std::shared_ptr<db::Database> database, TrainingServices training,
                       std::shared_ptr<SessionTagStore> tagStore, const QString& sessionId, const QDateTime& start,
                       std::function<void()> onSaved) {
  if (!database) return;
  tags::AssignTagServices services;
  // The dialog services hold a bare pointer; the shared copy captured by onSessionTagged keeps the
  // database alive as long as they do.
  services.database = database.get();
  services.newId = [] { return Uuid().v4(); };
  QPointer<QWidget> screen(context);
  services.onSessionTagged = [screen, database, training, tagStore](const QString& id,
                                                                     const std::vector<tags::TagModel>& stored) {
    // The screen may have been deleted by the time the tags are stored.
    if (!screen || !tagStore) return;
    SimilarSessionsServices similar;
    similar.lookup = [database, training](const QString& sessionId) {
      // Built inside the lookup, so each run has its own source; the captured shared pointer keeps
      // the database alive.
      similarity::DatabaseSimilarityCandidateSource source(*database, training);
      return similarity::getSimilarSessions(source, sessionId);
    };
    similar.tags = tagStore;
    similar.newId = [] { return Uuid().v4(); };
    showSimilarSessionsTaggingFlow(screen, stored, id, std::move(similar));
  };
  std::function<void(const std::vector<tags::TagModel>&)> onSave;
  if (onSaved) onSave = [onSaved = std::move(onSaved)](const std::vector<tags::TagModel>&) { onSaved(); };
  tags::AssignTagDialog::show(context, start, std::move(services), sessionId, std::move(onSave));
}

}  // namespace vadavuv::training
