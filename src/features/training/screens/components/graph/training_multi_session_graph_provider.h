#pragma once

#include "features/training/screens/components/graph/multi_session_graph_types.h"
#include "features/training/data/queries/session_script_source.h"
#include "utils/json.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointF>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// The chart's trackball as the provider drives it for an outside hover.
class MultiSessionTrackball {
 public:
  virtual ~MultiSessionTrackball() = default;
  virtual void showAtPixel(const QPointF& pixel) = 0;
  virtual void hide() = 0;
};

// Converts a chart point of one drawn series into a pixel position of its chart.
class MultiSessionSeriesMapper {
 public:
  virtual ~MultiSessionSeriesMapper() = default;
  virtual std::optional<QPointF> toPixel(double x, double y) const = 0;
};

// State and data of the comparison chart of several sessions: which variables are drawn, on
// which side, along which x, averaged or not, in one chart or one per variable; and the series
// built from the sessions' map forms. `changed` is emitted from the event loop after a change
// (a menu action that changes the chart must not rebuild the menu under itself), except when a
// regeneration turns the loading state on, which is emitted at once.
//
// Trackball and series mappers are held weakly: a chart that goes away leaves nothing the
// provider would call.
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

  void registerTrackball(std::shared_ptr<MultiSessionTrackball> trackball);
  void registerChartController(const QString& seriesKey, std::shared_ptr<MultiSessionSeriesMapper> mapper);
  // Follows an outside hover: the trackball at the session's sample nearest to `time`.
  void showTrackballAtTimestamp(const QString& sessionId, const DateTime& time);
  void hideTrackball();

  const QStringList& selectedVariables() const { return selectedVariables_; }
  const QStringList& availableChipVariables() const { return availableChipVariables_; }
  const QStringList& availableStandardVariables() const { return availableStandardVariables_; }
  const std::vector<QColor>& sessionColors() const { return sessionColors_; }
  TrainingGraphXAxisDisplayMode xAxisMode() const { return xAxisMode_; }
  const QHash<QString, TrainingGraphYAxisSide>& variableAxisSides() const { return variableAxisSides_; }
  TrainingGraphYAxisSide sideOf(const QString& variable) const;
  bool anyRightSide() const;
  bool showAverages() const { return showAverages_; }
  bool showMultipleGraphs() const { return showMultipleGraphs_; }
  const QHash<QString, DateTime>& earliestTimestamps() const { return earliestTimestamps_; }
  const std::vector<std::pair<QString, std::vector<MultiSessionSeries>>>& seriesByVariable() const {
    return seriesByVariable_;
  }
  const std::vector<MultiSessionSeries>* seriesOfVariable(const QString& variable) const;
  const std::vector<Json>& sessionMaps() const { return sessionMaps_; }
  const QHash<QString, QColor>& variableColors() const { return variableColors_; }
  const std::vector<SessionScript>& localSessionScripts() const { return localSessionScripts_; }
  // Whether a script's output is still being computed for a session on the chart.
  bool hasScriptRunsPending() const { return !scriptRunsPending_.isEmpty(); }
  const std::vector<MultiSessionSeries>& chartSeries() const { return chartSeries_; }
  bool isLoading() const { return isLoading_; }
  bool isScriptVariable(const QString& variable) const;

  static const std::vector<QColor>& sessionColorPalette();

 Q_SIGNALS:
  void changed();

 private:
  void loadScripts();
  void process();
  void updateAvailableChipVariables();
  void calculateEarliestTimestamps();
  void initializeSelectedVariablesIfNeeded();
  void resolveSessionColors();
  void regenerate();
  void notifyLater();

  std::vector<MultiSessionPoint> pointsFor(const Json& map, int index, const QString& variable, bool logMissing);
  void startScriptRun(const SessionScript& script, const Json& map, const QString& cacheKey);
  std::vector<MultiSessionPoint> scriptPoints(const Json& map, const QString& variable, const QString& sessionId);
  std::optional<MultiSessionSeries> averageSeries(const QString& variable, bool secondary);
  std::vector<MultiSessionSeries> mixedSeries();
  void seriesPerVariable();

  QStringList selectedVariables_;
  QStringList availableChipVariables_;
  QStringList availableStandardVariables_;
  std::vector<QColor> sessionColors_;
  SessionColors externalSessionColors_;
  TrainingGraphXAxisDisplayMode xAxisMode_ = TrainingGraphXAxisDisplayMode::timeFromStart;
  QHash<QString, TrainingGraphYAxisSide> variableAxisSides_;
  bool showAverages_ = false;
  bool showMultipleGraphs_ = false;
  QHash<QString, DateTime> earliestTimestamps_;
  std::vector<std::pair<QString, std::vector<MultiSessionSeries>>> seriesByVariable_;
  std::vector<Json> sessionMaps_;
  QHash<QString, QColor> variableColors_;
  std::shared_ptr<AbstractSessionScriptSource> scripts_;
  std::vector<SessionScript> localSessionScripts_;
  // Script outputs per script name and session id: scripts run on the worker pool (one may run
  // up to its time-out), and the chart is drawn again as each output comes in.
  QHash<QString, SessionScriptResult> scriptResults_;
  QSet<QString> scriptRunsPending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<MultiSessionSeries> chartSeries_;
  bool isLoading_ = true;
  bool scriptsInitialized_ = false;
  QStringList lastSessionIds_;
  SessionColors lastSessionColors_;
  std::weak_ptr<MultiSessionTrackball> trackball_;
  std::vector<std::pair<QString, std::weak_ptr<MultiSessionSeriesMapper>>> seriesControllers_;
  bool notifyPending_ = false;
};

}  // namespace vadavuv::training
