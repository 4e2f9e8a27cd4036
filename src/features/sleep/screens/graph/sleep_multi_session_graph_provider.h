#pragma once

#include "features/sleep/screens/graph/sleep_session_map.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <map>
#include <optional>
#include <vector>

namespace vadavuv::sleep {

enum class SleepXAxisDisplayMode { timeFromStart, timeOfDay };
enum class SleepGraphYAxisSide { left, right };

// "SleepXAxisDisplayMode.timeFromStart", "SleepGraphYAxisSide.left".
QString toString(SleepXAxisDisplayMode mode);
QString toString(SleepGraphYAxisSide side);
// A variable as the user reads it in the language in effect: "Heart rate", "HRV", "Breathing",
// "Hypnogram" in English; any other variable capitalised.
QString sleepGraphVariableName(const QString& variable);

// A point of a comparison series: x in whole seconds since the night's first sample, or, in time
// of day, milliseconds since the epoch of a local time on 1 January 2024 (and the days after it).
struct SleepGraphPoint {
  double x = 0.0;
  double value = 0.0;
  std::optional<QDateTime> originalTimestamp;  // only points of a night's own samples
};

enum class SleepGraphSeriesKind { spline, stepLine, line };

struct SleepGraphSeries {
  SleepGraphSeriesKind kind = SleepGraphSeriesKind::spline;
  QString variable;
  QString name;
  QString legendText;
  QColor color;
  double width = 2.0;
  QVector<qreal> dashPattern;  // on/off lengths in pixels; empty: solid
  double opacity = 1.0;
  QString yAxisName;  // "primaryYAxis" or "secondaryYAxis"
  std::vector<SleepGraphPoint> points;
};

inline constexpr const char* kSleepPrimaryYAxis = "primaryYAxis";
inline constexpr const char* kSleepSecondaryYAxis = "secondaryYAxis";

// The model behind the sleep explorer's comparison graph: the workbench's nights as flat maps with
// their colours, every night's samples on one x axis (time since its first sample, or clock time on
// one reference day), optional averages, and the user's choices. Every change ends in a fresh
// series list and one `changed`.
class SleepMultiSessionGraphProvider : public QObject {
  Q_OBJECT

 public:
  explicit SleepMultiSessionGraphProvider(QObject* parent = nullptr);

  // The workbench's nights, in order, and their colours by night id. Called on every build of
  // the workbench: nothing is recomputed while the ids, colours and samples stay the same.
  void initialize(std::vector<SleepSessionMap> sessions, const std::map<QString, QColor>& colors);

  void toggleVariable(const QString& variable);
  void setVariableAxisSide(const QString& variable, SleepGraphYAxisSide side);
  void setXAxisMode(SleepXAxisDisplayMode mode);
  void toggleShowAverages();
  void toggleShowIndividualAverages();
  void toggleHideIndividualSessions();
  void setHoveredSessionId(const std::optional<QString>& id);
  void clearHoverState();

  const std::vector<SleepSessionMap>& sessions() const { return sessions_; }
  bool isLoading() const { return isLoading_; }
  bool isInitialized() const { return isInitialized_; }
  SleepXAxisDisplayMode xAxisMode() const { return xAxisMode_; }
  const QStringList& availableVariables() const { return availableVariables_; }
  const QStringList& availableChipVariables() const { return availableChipVariables_; }
  const QStringList& selectedVariables() const { return selectedVariables_; }
  const std::map<QString, SleepGraphYAxisSide>& variableAxisSides() const { return variableAxisSides_; }
  SleepGraphYAxisSide axisSideOf(const QString& variable) const;
  bool showAverages() const { return showAverages_; }
  bool showIndividualAverages() const { return showIndividualAverages_; }
  bool hideIndividualSessions() const { return hideIndividualSessions_; }
  const std::vector<SleepGraphSeries>& chartSeries() const { return chartSeries_; }
  const std::vector<QColor>& sessionColors() const { return sessionColors_; }
  // How many times the series were generated (tests of change detection).
  int generationCount() const { return generations_; }

  // The rules the provider reads a night's map by; public for the view's tooltip and tests.
  static std::optional<QString> integrationOf(const SleepSessionMap& session);
  static std::optional<QString> sessionIdOf(const SleepSessionMap& session);
  // A night's points of one variable in the current x mode (empty without data).
  std::vector<SleepGraphPoint> pointsFor(std::size_t sessionIndex, const QString& variable) const;
  // The combined average of a variable over the nights (points where two or more nights meet).
  std::vector<SleepGraphPoint> combinedAverage(const QString& variable) const;

  static const std::vector<QColor>& sessionPalette();
  static QColor variableColor(const QString& variable);

 Q_SIGNALS:
  void changed();

 private:
  QString sessionKey(std::size_t index) const;
  QString nightLabel(std::size_t index, const QString& variable) const;
  void processDataAfterUpdate();
  void updateAvailableChipVariables();
  void calculateEarliestTimestamps();
  void initializeSelectedVariablesIfNeeded();
  void resolveSessionColors();
  void generateAndSetChartSeries();
  // Keeps the points of every night whose map the new list holds unchanged, so a night added to
  // the workbench computes only its own.
  void carryPointsOver(const std::vector<SleepSessionMap>& previous);
  const std::vector<SleepGraphPoint>& cachedPoints(std::size_t index, const QString& variable) const;
  std::vector<SleepGraphPoint> computePoints(std::size_t index, const QString& variable) const;

  std::vector<SleepSessionMap> sessions_;
  std::optional<std::map<QString, QColor>> sessionColorMap_;
  QStringList selectedVariables_;
  QStringList availableVariables_;
  QStringList availableChipVariables_;
  std::map<QString, SleepGraphYAxisSide> variableAxisSides_;
  SleepXAxisDisplayMode xAxisMode_ = SleepXAxisDisplayMode::timeFromStart;
  bool showAverages_ = false;
  bool showIndividualAverages_ = false;
  bool hideIndividualSessions_ = false;
  std::optional<QString> hoveredSessionId_;
  std::map<QString, QDateTime> earliestTimestamps_;
  std::vector<QColor> sessionColors_;
  std::vector<SleepGraphSeries> chartSeries_;
  bool isLoading_ = true;
  bool isInitialized_ = false;
  QStringList lastSessionIds_;
  std::optional<std::map<QString, QColor>> lastSessionColorMap_;
  std::vector<SleepSessionMap> lastSessions_;
  int generations_ = 0;
  // A night's points by variable, per x mode; time from start remembers the earliest sample
  // they were measured from (two nights under one id share one earliest entry).
  struct NightPoints {
    std::map<QString, std::vector<SleepGraphPoint>> fromStart;
    std::map<QString, std::optional<QDateTime>> fromStartEarliest;
    std::map<QString, std::vector<SleepGraphPoint>> timeOfDay;
  };
  mutable std::vector<NightPoints> pointCache_;  // one per entry of sessions_
};

}  // namespace vadavuv::sleep
