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
class ScheduleSessionSheet;
}

namespace vadavuv::test {

class JourneyDriver;

// Sidebar › Planning (the pages sheet on a phone), once its month has loaded; null when no
// planning page shows.
planning::PlanningPage* goToPlanning(JourneyDriver& app);
// Planning's "New Template": the sidebar's button on the desktop, the speed dial's first item on
// a phone.
void openNewTemplate(JourneyDriver& app);
// The phone schedule sheet's time: its field pressed, the hour and minute ("09", "30") pressed
// in the picker's columns, then "Done".
void pickTime(JourneyDriver& app, planning::ScheduleSessionSheet* sheet, const QString& hour, const QString& minute);
// The phone schedule sheet's day: its field pressed, then the day of the shown month in the
// calendar popup (a day from 14 to 21, which a month grid shows once).
void pickDay(JourneyDriver& app, planning::ScheduleSessionSheet* sheet, int day);
// Stores a template through the running application's repository, as an earlier session left it.
planning::TrainingSessionTemplate storeTemplate(JourneyDriver& app, const QString& id, const QString& title,
                                                planning::WorkoutType type, const QString& description = {});
// The planned-sessions file, read by a fresh reader: id -> session.
std::map<QString, planning::PlannedTrainingSession> plannedFile(JourneyDriver& app);
// The templates file, read by a fresh reader, in its stored order.
std::vector<planning::TrainingSessionTemplate> templatesFile(JourneyDriver& app);

}  // namespace vadavuv::test
