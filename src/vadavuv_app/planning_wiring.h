#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "features/planning/state/planning_page_hover_state.h"

class QWidget;

namespace vadavuv::app {

struct AppServices;

// The newest planning page's hover state; the page owns it and takes it back unless a newer
// page's stands in its place.
class ShownPlanningHover {
 public:
  planning::PlanningPageHoverState* current() const { return current_.data(); }
  void publish(planning::PlanningPageHoverState* state) { current_ = state; }
  void withdraw(planning::PlanningPageHoverState* state) {
    if (current_ == state) current_.clear();
  }

 private:
  QPointer<planning::PlanningPageHoverState> current_;
};

// The root's planning files (where it holds none yet) and its `planning` members: the link
// repository and the linking service over the open database, the six use cases, the template
// graph, the editor updates and the Garmin workout client (when the backend client is
// registered). Made once: a second call keeps the first objects.
void registerPlanningServices(AppServices& root, const QString& settingsDirectory);

// Reads the three planning files once, off the window's thread, so that one that cannot be read
// is named in the start-up notices.
void checkPlanningFilesAtStart(AppServices& root);

// The palette's "Export Workout as FIT File…" (into the FIT folder of the application folder
// given).
void registerPlanningCommands(AppServices& root, std::function<QString()> appDirectory);

// The shell's planning destination over the registered planning services.
QWidget* buildPlanningPage(AppServices& root, std::function<QString()> appDirectory);

}  // namespace vadavuv::app
