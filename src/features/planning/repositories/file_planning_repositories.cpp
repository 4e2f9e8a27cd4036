/*
 * Builds the two file repositories by handing the folder, file name, id source, clock and a
 * logging function to the shared list logic, which does all reading and writing.
 */
#include "features/planning/repositories/file_planning_repositories.h"

#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::planning {

PlanningFileServices PlanningFileServices::standard() {
  return {[] { return Uuid().v4(); }, [] { return QDateTime::currentDateTime(); }};
}

FileTrainingSessionTemplateRepository::FileTrainingSessionTemplateRepository(QString settingsDirectory,
                                                                             PlanningFileServices services)
    : file_(std::move(settingsDirectory), QString::fromLatin1(kFileName), std::move(services.newId),
            std::move(services.now), [](const QString& reason) {
              // Runs on every failed records() call, while the user is told once per reason; a
              // change refused for the same file throws instead and does not come here.
              getLogger().error(QStringLiteral("Failed to parse training session templates JSON"), reason);
            }) {}

// Services are taken by value, so their functions can be moved on into file_.
FilePlannedTrainingSessionRepository::FilePlannedTrainingSessionRepository(QString settingsDirectory,
                                                                           PlanningFileServices services)
    : file_(std::move(settingsDirectory), QString::fromLatin1(kFileName), std::move(services.newId),
            std::move(services.now), [](const QString& reason) {
              getLogger().error(QStringLiteral("Failed to parse planned training sessions JSON"), reason);
            }) {}

}  // namespace vadavuv::planning
