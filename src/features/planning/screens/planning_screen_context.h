#pragma once

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QWidget;

namespace vadavuv::db {
class Database;
}

namespace vadavuv::planning {

class CalendarState;
class PlanningPageHoverState;
class PlanningState;

// What the page hands every planning screen below it.
struct PlanningScreenContext {
  PlanningState* planning = nullptr;
  CalendarState* calendar = nullptr;
  PlanningPageHoverState* hover = nullptr;
  db::Database* database = nullptr;  // template tags; none: no tags shown
  std::function<QString()> appDirectory;
};

// A menu's icon.
QIcon planningMenuIcon(int lucideIcon, int size = 16);

// Sport icons. The scheduling dialog's table: swim, bike, run, strength and walk have their own
// glyph; cross training, mountain bike, cross-country ski, rowing and other share one. The kit's
// table (the phone sheet, the hover card) gives most sports their own.
int schedulingSportGlyph(WorkoutType type);
int kitSportGlyph(WorkoutType type);
QColor kitSportColor(WorkoutType type);
QPixmap sportIconPixmap(int glyph, const QColor& color, int size);
// The glyph a template list row shows (the row's data under this role).
inline constexpr int kSportGlyphRole = Qt::UserRole + 41;

// Drag data of the planning calendars: a template from the sidebar, or a planned session.
inline constexpr const char* kTemplateMimeType = "application/x-vadavuv-template-id";
inline constexpr const char* kPlannedSessionMimeType = "application/x-vadavuv-planned-session-id";

struct PlanningDragPayload {
  enum class Kind { none, templateId, plannedSessionId } kind = Kind::none;
  QString id;
  static PlanningDragPayload fromMime(const QMimeData* mime);
  QMimeData* toMime() const;
};

// Colours by sport: the month grid's table, and the week view's (fewer sports).
QColor monthWorkoutTypeColor(WorkoutType type);
QColor weekWorkoutTypeColor(WorkoutType type);
// A performed session's colour by words in its type (month) or by its whole type (week).
QColor monthTypeColorFromString(const QString& type);
QColor weekTrainingTypeColor(const QString& type);
// "45m", "2h", "1h 30m".
QString formatStripDuration(qint64 seconds);
// "HH:mm".
QString formatTimeSlot(const QDateTime& t);
inline const QColor kLinkedColor{0xFF43A047u};
inline const QColor kUnlinkedColor{0xFFFB8C00u};

// The calendar's road for a dropped payload: a template opens the scheduling dialog at `at`
// (no dialog when the template is gone); a planned session moves there.
void handlePlanningDrop(QWidget* context, const PlanningScreenContext& ctx, const PlanningDragPayload& payload,
                        const QDateTime& at);
// The scheduling dialog; after a save the calendar loads again.
void openTemplateAssignment(QWidget* context, const PlanningScreenContext& ctx, const QDateTime& at,
                            const std::optional<TrainingSessionTemplate>& fixedTemplate,
                            const std::optional<PlannedTrainingSession>& existing = std::nullopt);
// Moves a planned session to `at`, reloads, and reports it ("Moved "Tempo" to 09:00").
void movePlannedSession(QWidget* context, const PlanningScreenContext& ctx, const PlannedTrainingSession& session,
                        const QDateTime& at);
// The planning state's record of a calendar item, or one made from it.
PlannedTrainingSession plannedSessionFor(const PlanningScreenContext& ctx, const QString& id, const QString& templateId,
                                         const QDateTime& scheduledDate);
// The template by id, or the placeholder "Unknown".
TrainingSessionTemplate templateOrPlaceholder(const PlanningScreenContext& ctx, const QString& templateId);

}  // namespace vadavuv::planning
