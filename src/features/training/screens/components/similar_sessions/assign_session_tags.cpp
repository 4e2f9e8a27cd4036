#include "features/training/screens/components/similar_sessions/assign_session_tags.h"

#include "data/table/database.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/training/data/similarity/database_candidate_source.h"
#include "features/training/model/tag_model.h"
#include "features/training/screens/components/similar_sessions/similar_sessions_dialog.h"
#include "utils/uuid.h"

#include <QPointer>

namespace vadavuv::training {

std::vector<TagModel> similarFlowTags(const std::vector<tags::TagModel>& in) {
  std::vector<TagModel> out;
  out.reserve(in.size());
  for (const auto& t : in) {
    TagModel m;
    m.integration = t.integration;
    m.id = t.id;
    m.tagTypeCode = t.tagTypeCode;
    m.startTime = DateTime::fromQDateTime(t.startTime);
    m.endTime = DateTime::fromQDateTime(t.endTime);
    m.startDay = DateTime::fromQDateTime(t.startDay);
    m.endDay = DateTime::fromQDateTime(t.endDay);
    m.comment = t.comment;
    m.customName = t.customName;
    m.sessionId = t.sessionId;
    m.color = t.color;
    m.abstractTagId = t.abstractTagId;
    out.push_back(std::move(m));
  }
  return out;
}

void assignSessionTags(QWidget* context, std::shared_ptr<db::Database> database, TrainingServices training,
                       std::shared_ptr<SessionTagStore> tagStore, const QString& sessionId, const QDateTime& start) {
  if (!database) return;
  tags::AssignTagServices services;
  services.database = database.get();
  services.newId = [] { return Uuid().v4(); };
  QPointer<QWidget> screen(context);
  services.onSessionTagged = [screen, database, training, tagStore](const QString& id,
                                                                     const std::vector<tags::TagModel>& stored) {
    if (!screen || !tagStore) return;
    SimilarSessionsServices similar;
    similar.lookup = [database, training](const QString& sessionId) {
      similarity::DatabaseSimilarityCandidateSource source(*database, training);
      return similarity::getSimilarSessions(source, sessionId);
    };
    similar.tags = tagStore;
    similar.newId = [] { return Uuid().v4(); };
    showSimilarSessionsTaggingFlow(screen, similarFlowTags(stored), id, std::move(similar));
  };
  tags::AssignTagDialog::show(context, start, std::move(services), sessionId);
}

}  // namespace vadavuv::training
