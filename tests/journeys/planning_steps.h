#pragma once

// Steps the planning journeys share: the way to the planning page, stored templates, and the
// planning files read back as the next start reads them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <map>
#include <vector>

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"

class QWidget;

namespace vadavuv::planning {
class HoverableSessionWidget;
class MonthDayWidget;
class PlanningPage;
class ScheduleSessionSheet;
class WeekDayColumn;
class WeekSlot;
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

// The calendar's parts, found by their names as the eye finds a day or an hour.
// The week's column of `day`; null when the week shown holds none.
planning::WeekDayColumn* weekColumn(const QWidget* week, const QDate& day);
// The column's slot that holds `time` (hourly or half-hour slots); null when none does.
planning::WeekSlot* weekSlot(const planning::WeekDayColumn* column, const QTime& time);
// The blocks of the planned sessions in the slot, left to right.
std::vector<planning::HoverableSessionWidget*> plannedBlocksIn(const planning::WeekSlot* slot);
// The month grid's cell of `day`; null when the grid shown holds none.
planning::MonthDayWidget* monthCell(const QWidget* month, const QDate& day);
// The titles a month cell's strips carry, top to bottom, as the tooltip over each strip tells them.
QStringList monthStripTexts(const planning::MonthDayWidget* cell);

}  // namespace vadavuv::test
