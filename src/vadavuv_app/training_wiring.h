#pragma once

#include "features/activity/screens/details/open_activity_details.h"
#include "features/training/data/training_services.h"
#include "features/training/screens/components/graph/graph_time_span_listener.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/screens/recent_training_widget/recent_training_card.h"
#include "features/training/screens/table_row_menu/table_row_menu.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"

namespace vadavuv::app {
struct AppServices;
}
namespace vadavuv::training {

// The training services `root` holds; the ones it lacks stay null.
TrainingServices trainingServicesFrom(app::AppServices& root);

}  // namespace vadavuv::training

namespace vadavuv::app {

// The application's training session screens (training::TrainingSessionScreens over the open
// stores) and the import's "View Session", which opens the details page.
void registerTrainingScreens(AppServices& root);
// Where screens opened in detail go: the main window's navigator once the shell has one, else a
// window of their own. Registers it first when none is.
std::shared_ptr<training::DetailScreenOpener> registerDetailScreenOpener(AppServices& root);
// Where the details pages' sample graphs report their time spans for the whole run (the root's,
// made at the first call); the sessions explorer's page puts its listener in.
std::shared_ptr<training::GraphTimeSpanSlot> graphTimeSpanSlot(AppServices& root);
// What registerTrainingScreens made; before it (a start that skips that step), the same made for
// this call.
training::TrainingSessionScreens trainingSessionScreens(AppServices& root);

// The maps' tiles and theme colours (a map without a loader draws no tiles).
training::SessionMapServices sessionMapServicesFrom(AppServices& root);
// The row menu of a dashboard table: the tag store, the storage's delete and the details page.
training::TableRowMenuDeps tableRowMenuDepsFrom(AppServices& root);
// The recent-session card's stores, looked up on the interface thread (the card reads on a worker).
training::RecentTrainingCardServices recentTrainingCardServicesFrom(AppServices& root);
// The activity pages' stores registered now.
activity::ActivityDetailsServices activityDetailsServicesFrom(AppServices& root);
// The palette's and the menu's import with the stores registered now.
training::ManualImportServices manualImportServicesFrom(AppServices& root);
// Stored sessions whose sport came from the profile name take the file's sport, and those with
// power have their best efforts and load worked out again over held seconds, once per store
// (training::healStoredSessionSports, training::healStoredSessionAnalyses), the scoring in the
// background; a failure is logged and the start goes on.
void healStoredSessionSports(AppServices& root);

}  // namespace vadavuv::app
