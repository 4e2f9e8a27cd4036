#pragma once

#include "features/training/screens/components/graph/multi_session_graph_choices.h"
#include "features/training/screens/components/graph/multi_session_graph_types.h"
#include "features/training/screens/components/graph/multi_session_script_runs.h"
#include "features/training/screens/components/graph/multi_session_trackball_link.h"
#include "features/training/data/queries/session_script_source.h"
#include "utils/json.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// State and data of the comparison chart of several sessions: what the user chose to draw, the
// series built from the sessions' map forms, and the trackball that follows an outside hover.
// `changed` is emitted from the event loop after a change (a menu action that changes the chart
// must not rebuild the menu under itself), except when a regeneration turns the loading state
// on, which is emitted at once.
class TrainingMultiSessionGraphProvider : public QObject {
  Q_OBJECT

 public:
  using SessionColors = std::optional<QHash<QString, QColor>>;

  // `scripts` gives the user's session scripts as further variables; without it only the
  // standard variables are offered. They are read on the first initialize.
  explicit TrainingMultiSessionGraphProvider(std::shared_ptr<AbstractSessionScriptSource> scripts = nullptr,
                                             QObject* parent = nullptr);
  ~TrainingMultiSessionGraphProvider() override;

  // Called on every rebuild of the host; rebuilds only when the set of ids or the colours changed.
  void initialize(std::vector<Json> sessionMaps, SessionColors colors);

  void toggleShowAverages();
  void toggleMultipleGraphs();
  void toggleVariable(const QString& variable);
  void setVariableAxisSide(const QString& variable, TrainingGraphYAxisSide side);
  void setXAxisMode(TrainingGraphXAxisDisplayMode mode);

  const MultiSessionGraphChoices& choices() const { return choices_; }
  const MultiSessionScriptRuns& scriptRuns() const { return scriptRuns_; }
  MultiSessionTrackballLink& trackballLink() { return trackball_; }
  // Follows an outside hover: the trackball at the session's sample nearest to `time`.
  void showTrackballAtTimestamp(const QString& sessionId, const DateTime& time);
  void hideTrackball();

  const std::vector<Json>& sessionMaps() const { return sessionMaps_; }
  const QHash<QString, DateTime>& earliestTimestamps() const { return earliestTimestamps_; }
  const std::vector<MultiSessionSeries>& chartSeries() const { return chartSeries_; }
  const std::vector<std::pair<QString, std::vector<MultiSessionSeries>>>& seriesByVariable() const {
    return seriesByVariable_;
  }
  const std::vector<MultiSessionSeries>* seriesOfVariable(const QString& variable) const;
  bool isLoading() const { return isLoading_; }

 Q_SIGNALS:
  void changed();

 private:
  void process();
  void regenerate();
  void notifyLater();

  MultiSessionGraphChoices choices_;
  MultiSessionScriptRuns scriptRuns_;
  MultiSessionTrackballLink trackball_;
  std::vector<Json> sessionMaps_;
  SessionColors externalSessionColors_;
  std::vector<QColor> sessionColors_;
  QHash<QString, DateTime> earliestTimestamps_;
  std::vector<MultiSessionSeries> chartSeries_;
  std::vector<std::pair<QString, std::vector<MultiSessionSeries>>> seriesByVariable_;
  bool isLoading_ = true;
  QStringList lastSessionIds_;
  SessionColors lastSessionColors_;
  bool notifyPending_ = false;
};

}  // namespace vadavuv::training
