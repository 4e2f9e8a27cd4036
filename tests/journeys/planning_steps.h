#pragma once

// Steps the planning journeys share: the way to the planning page, stored templates, and the
// planning files read back as the next start reads them.
#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"

namespace vadavuv::planning {
class PlanningPage;
}

namespace vadavuv::test {

class JourneyDriver;

// Sidebar › Planning (the pages sheet on a phone), once its month has loaded; null when no
// planning page shows.
planning::PlanningPage* goToPlanning(JourneyDriver& app);
// Planning's "New Template": the sidebar's button on the desktop, the speed dial's first item on
// a phone.
void openNewTemplate(JourneyDriver& app);
// Stores a template through the running application's repository, as an earlier session left it.
planning::TrainingSessionTemplate storeTemplate(JourneyDriver& app, const QString& id, const QString& title,
                                                planning::WorkoutType type, const QString& description = {});
// The planned-sessions file, read by a fresh reader: id -> session.
std::map<QString, planning::PlannedTrainingSession> plannedFile(JourneyDriver& app);
// The templates file, read by a fresh reader, in its stored order.
std::vector<planning::TrainingSessionTemplate> templatesFile(JourneyDriver& app);

}  // namespace vadavuv::test
