#include "features/training/use_cases/save_trimmed_session/trimmed_session_storage.h"

#include "features/training/data/save_session.h"

namespace vadavuv::training {

TrimmedSessionSaver trimmedSessionStorage(db::Database& database, const TrainingServices& services) {
  // A trim whose samples did not reach the store is a failure to show, not a success.
  SaveTrainingSessionOptions options;
  options.requireDuckDbSamples = services.analytical != nullptr;
  TrimmedSessionSaver saver;
  auto over = saveTrainingSession(database, services);
  saver.saveOver = [over, options](const TrainingSession& s) { over(s, options); };
  auto asNew = saveTrainingSessionWithId(database, services, options);
  saver.saveAsNew = [asNew](const TrainingSession& s, const QString& id) { asNew(s, id); };
  return saver;
}

}  // namespace vadavuv::training
