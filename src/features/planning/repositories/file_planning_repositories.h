/*
 * Exposes two JSON list files as repositories whose methods forward to a PlanningRecordFile.
 * Reading an unreadable file gives an empty list and sets problem(), whereas changing it throws
 * PlanningFileError and leaves the file as it is. Listeners receive the whole new list after a
 * successful write.
 */
#pragma once

#include "features/planning/repositories/planning_record_file.h"

#include <functional>

namespace vadavuv::planning {

// What a file repository needs besides its folder: new ids and the clock (tests fix both).
struct PlanningFileServices {
  std::function<QString()> newId;   // random version-4 UUIDs
  std::function<QDateTime()> now;   // local time
  static PlanningFileServices standard();
};

// Templates in "training_session_templates.json" of the settings folder, on the caller's thread.
class FileTrainingSessionTemplateRepository : public AbstractTrainingSessionTemplateRepository {
 public:
  static constexpr const char* kFileName = "training_session_templates.json";
  explicit FileTrainingSessionTemplateRepository(QString settingsDirectory,
                                                 PlanningFileServices services = PlanningFileServices::standard());

  QString filePath() const { return file_.file().path(); }
  // The digest's length, 32 bytes, once a file has been parsed, and 0 before that.
  std::size_t keptFileBytes() const { return file_.keptFileBytes(); }
  std::vector<TrainingSessionTemplate> getTemplates() override { return file_.records(); }
  // Appends without looking for an equal id; an empty id is replaced by a new one and createdDate
  // is set.
  void saveTemplate(const TrainingSessionTemplate& t) override { file_.save(t); }
  // The old record is left out and the new one appended, so updating A in A, B, C stores B, C, A.
  // An id not found is added too.
  void updateTemplate(const TrainingSessionTemplate& t) override { file_.update(t); }
  // Does nothing when the file does not exist.
  void deleteTemplate(const QString& id) override { file_.remove(id); }
  // The current list is not sent on subscribing. Listeners belong to this object, so a change made
  // through another repository on the same file does not reach them.
  int subscribeTemplates(ListListener<TrainingSessionTemplate> l) override { return file_.subscribe(std::move(l)); }
  void unsubscribeTemplates(int id) override { file_.unsubscribe(id); }
  // Refreshed by getTemplates() only; a refused change does not set it.
  QString problem() const override { return file_.problem(); }

 private:
  PlanningRecordFile<TrainingSessionTemplate> file_;
};

// Planned sessions in "planned_training_sessions.json" of the settings folder.
class FilePlannedTrainingSessionRepository : public AbstractPlannedTrainingSessionRepository {
 public:
  static constexpr const char* kFileName = "planned_training_sessions.json";
  explicit FilePlannedTrainingSessionRepository(QString settingsDirectory,
                                                PlanningFileServices services = PlanningFileServices::standard());

  QString filePath() const { return file_.file().path(); }
  std::vector<PlannedTrainingSession> getPlannedSessions() override { return file_.records(); }
  void savePlannedSession(const PlannedTrainingSession& s) override { file_.save(s); }
  // One read, one write and one push for the whole batch: if any session is refused, none is
  // stored.
  void savePlannedSessions(const std::vector<PlannedTrainingSession>& sessions) override { file_.saveAll(sessions); }
  void updatePlannedSession(const PlannedTrainingSession& s) override { file_.update(s); }
  void deletePlannedSession(const QString& id) override { file_.remove(id); }
  int subscribePlannedSessions(ListListener<PlannedTrainingSession> l) override { return file_.subscribe(std::move(l)); }
  void unsubscribePlannedSessions(int id) override { file_.unsubscribe(id); }
  QString problem() const override { return file_.problem(); }

 private:
  PlanningRecordFile<PlannedTrainingSession> file_;
};

}  // namespace vadavuv::planning
