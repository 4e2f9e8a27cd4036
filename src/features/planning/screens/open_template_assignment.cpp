// The assignment dialog opened from the calendar's drops and menus; apart from the context's
// helpers, which the dialog itself uses.
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/planning_screen_context.h"
#include "features/planning/screens/template_assignment_dialog.h"
#include "features/planning/state/planning_state.h"

#include <QPointer>
#include <QWidget>

namespace vadavuv::planning {

void openTemplateAssignment(QWidget* context, const PlanningScreenContext& ctx, const QDateTime& at,
                            const std::optional<TrainingSessionTemplate>& fixedTemplate,
                            const std::optional<PlannedTrainingSession>& existing) {
  if (!ctx.planning) return;
  QPointer<CalendarState> calendar = ctx.calendar;
  TemplateAssignmentDialog dialog(at, *ctx.planning, fixedTemplate, existing,
                                  [calendar] {
                                    if (calendar) calendar->reloadCurrentView();
                                  },
                                  context ? context->window() : nullptr);
  dialog.exec();
}

}  // namespace vadavuv::planning
