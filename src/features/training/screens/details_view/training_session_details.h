#pragma once

#include "features/training/use_cases/save_trimmed_session/trimmed_session_saver.h"
#include "features/training/screens/components/detail_screens.h"
#include "features/training/screens/components/linked_planned_session_widget.h"
#include "features/training/screens/details_view/session_route_services.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/load/session_effort.h"
#include "features/training/efficiency/efficiency_view_data.h"
#include "features/training/model/session_model.h"
#include "features/training/power_curve/session_power_curve_data.h"
#include "features/training/use_cases/update_session_notes/update_session_notes.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>

#include <memory>

class QVBoxLayout;

namespace vadavuv {
class Uuid;
}
namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

struct DisplayUnits;
class GraphSettingsNotifier;
class SessionPageActions;
class SessionSelectionNotifier;
class SessionTagStore;
class TrainingSessionMap;

// What the details page works with; the application's wiring fills it, tests build it directly.
// A missing member leaves its section out.
struct TrainingSessionDetailsServices {
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings;
  SessionNotesSaver saveNotes;
  std::shared_ptr<SessionTagStore> tags;
  std::shared_ptr<Uuid> uuid;
  // Opens the comparison of this session with other stored ones (by id).
  std::function<void(const QString& sessionId)> compareSessions = {};
  // Saving a trimmed copy; without it the page offers no trim.
  TrimmedSessionSaver saveTrim = {};
  // Opens another stored session's page (a trim saved as a new session).
  std::function<void(const QString& sessionId)> openSession = {};
  PlanningSources planning = {};
  // The linked plan's template graph; without it the block shows its heading only.
  TemplateGraphFactory templateGraph = {};
  OptimalZoneSource optimalZone = {};
  // Effort block: the athlete's load history; without it the block shows the effort only.
  TrainingLoadSource trainingLoad = {};
  // Power curve block: the session's and its sport's best efforts; without it the block is left out.
  SessionPowerCurveSource powerCurve = {};
  // Efficiency block: stored sessions and samples behind the efficiency section.
  EfficiencySectionServices efficiency = {};
  SessionRouteServices routes = {};
  // The header map's tiles and theme colours; without a tile loader it draws on a plain ground.
  SessionMapServices map = {};
  // Told the sample graph's chart id and first and last sample time once it is drawn.
  std::function<void(const QString& chartId, const DateTime& first, const DateTime& last)> graphTimeSpan = {};
  // Opens the assign-tags dialog for the session, calls `onSaved` once it stored tags, then offers
  // the similar sessions; without it the tag menu offers no "Tag session".
  std::function<void(QWidget* context, const QString& sessionId, const QDateTime& start, std::function<void()> onSaved)>
      assignTags = {};
  // The clock behind the ids of tag types added by name; without it the system clock.
  std::function<qint64()> nowMs = {};
  // Where the page's parts open their screens (the trim view, a graph's snapshot).
  DetailScreens screens = {};
};

// The widest the page's body grows on a wide window (below 850 px it takes the whole width).
inline constexpr int kDetailsBodyMaxWidth = 1280;

// The details page of one stored session in one vertical scroll: the header with the elevation
// profile, actions, title and tags, key figures, statistics, the planned-session link and
// notes, efficiency, the planned session's template, biomechanics and laps. It owns its controller, which
// goes with the page.
class TrainingSessionDetails : public QScrollArea {
  Q_OBJECT

 public:
  TrainingSessionDetails(const TrainingSession& session, TrainingSessionDetailsServices services,
                         QWidget* parent = nullptr);
  ~TrainingSessionDetails() override;

  TrainingSessionDetailsController* controller() const { return controller_; }
  // Opens the trim view for `session` (the page's own, or a copy the graph cut); a trim saved
  // over the original replaces the page's session, one saved as new opens its own page.
  void openTrim(const TrainingSession& session);
  const QString& sessionId() const { return sessionId_; }
  SessionPageActions* actions() const { return actions_; }
  // The page's one range selection, shared by the graph and the map.
  SessionSelectionNotifier* selection() const { return selection_; }
  // The sample graph's settings, kept for the page's whole life.
  GraphSettingsNotifier* graphSettings() const { return graphSettings_; }
  TrainingSessionMap* sessionMap() const;
  void showFullScreenMap();
  // Whether the body was last laid out for a window narrower than 850 px.

 private:
  // Lays the body out for the session, section by section.
  void buildBody();
  void addActions(QVBoxLayout* column, QWidget* body, const TrainingSession& session);
  void addTitleAndComparison(QVBoxLayout* column, QWidget* body, const TrainingSession& session);
  void addFiguresAndNotes(QVBoxLayout* column, QWidget* body, const TrainingSession& session, const DisplayUnits& units);
  void addPlannedSessionBlock(QVBoxLayout* column, QWidget* body);
  void addSampleGraph(QVBoxLayout* column, QWidget* body);
  void addZones(QVBoxLayout* column, QWidget* body, const TrainingSession& session);
  void addPowerCurve(QVBoxLayout* column, QWidget* body, const TrainingSession& session);
  void addEffortAndBiomechanics(QVBoxLayout* column, QWidget* body, const TrainingSession& session);
  // Lays the body out again, keeping the reader's place.
  void rebuildKeepingScroll();
  bool windowIsNarrow() const;
  QWidget* buildHeader(const TrainingSession& session);
  void updateMapHover();
  void refreshPlannedSessionBlock();
  // The matched route's badge, or the "Save as My Route" action for a track without one.
  void addRouteActions(QVBoxLayout* column, QWidget* body, const TrainingSession& session);

  QString sessionId_;
  TrainingSessionDetailsServices services_;
  TrainingSessionDetailsController* controller_;
  QWidget* body_ = nullptr;
  SessionPageActions* actions_ = nullptr;
  QWidget* plannedBlock_ = nullptr;
  SessionSelectionNotifier* selection_ = nullptr;
  GraphSettingsNotifier* graphSettings_ = nullptr;
  QPointer<TrainingSessionMap> map_;
  bool builtNarrow_ = false;
  // The athlete settings the body's figures were built with.
  std::optional<athlete::AthleteSettings> builtSettings_;
};

}  // namespace vadavuv::training
