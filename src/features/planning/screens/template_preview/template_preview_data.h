#pragma once

#include "features/planning/model/workout_step.h"
#include "vadavuv_ui_library/charts/chart_types.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::athlete {
class AthleteSettings;
}

namespace vadavuv::planning {

// One point of the preview: minutes from the start and the step's planned intensity in the
// selected unit's display figures (none where the step has no target of that unit).
struct PreviewChartPoint {
  double timeMinutes = 0.0;
  std::optional<double> intensity;
  std::optional<double> intensityMin;
  std::optional<double> intensityMax;
  QString stepName;
  IntensityClass intensityClass = IntensityClass::active;
};

struct PreviewChartAxisRange {
  double minimum = 0.0;
  double maximum = 0.0;
};

struct PreviewLegendEntry {
  QString name;
  IntensityClass intensityClass = IntensityClass::active;
};

// Unit keys: "heartRate", "power", "pace", "rpe".
QString previewUnitDisplayName(const QString& key, const athlete::AthleteSettings* settings);
QColor previewUnitColor(const QString& key);
// The key a target unit belongs to; empty for none.
QString previewUnitKey(IntensityUnit unit);
// heartRate before power before pace, over the top-level steps; heartRate without targets.
QString preferredPreviewUnit(const std::vector<WorkoutStep>& steps);
// The keys of the top-level steps' targets, alphabetically; heartRate without targets.
QStringList availablePreviewUnits(const std::vector<WorkoutStep>& steps);

// Minutes a step lasts on the chart: seconds / 60; a distance counts 5 minutes, repetitions 1.
double previewStepMinutes(const WorkoutStep& step);
// How many rounds a repeat block is drawn: a count as given, a time condition until its
// seconds are reached (at least once), any other condition once; never more than 100.
int previewRepeatRounds(const WorkoutStep& block);
inline constexpr int kMaxPreviewRounds = 100;

// A number of a target in the display figures of its unit (pace in minutes per the athlete's
// distance unit, zone indexes as the zone's middle); none outside the known zones.
std::optional<double> convertIntensityToDisplayUnit(IntensityUnit unit, double value,
                                                    const athlete::AthleteSettings* settings);
std::vector<PreviewChartPoint> previewChartPoints(const std::vector<WorkoutStep>& steps, const QString& key,
                                                  const athlete::AthleteSettings* settings);

std::optional<PreviewChartAxisRange> computePreviewYAxisRange(const athlete::AthleteSettings* settings,
                                                              const std::vector<double>& values, const QString& key,
                                                              bool showHeartRateZones, bool showPaceZones);

std::vector<ui::ChartBand> previewZoneBands(const athlete::AthleteSettings* settings, const QString& key,
                                            bool showHeartRateZones, bool showPaceZones);
// Neighbouring stretches of one phase colour are one band.
std::vector<ui::ChartBand> previewPhaseBands(const std::vector<PreviewChartPoint>& points);
std::vector<ui::ChartAnnotation> previewPhaseAnnotations(const std::vector<PreviewChartPoint>& points,
                                                         const QString& key);
std::vector<PreviewLegendEntry> previewLegendEntries(const std::vector<WorkoutStep>& steps);

// "12:15", "1:15:30".
QString formatPreviewDuration(double minutes);
// Minutes as m:ss to the nearest second (5.999 gives 6:00).
QString formatPreviewPace(double minutes);
// A figure as the tooltip and labels write it: pace as m:ss, others whole.
QString formatPreviewValue(const QString& key, double value);
// The tooltip's lines at x: the time, the step, then "name: value" per series with a value.
QStringList previewTooltipLines(const std::vector<PreviewChartPoint>& points, double x, const QString& key,
                                const std::vector<std::pair<QString, std::optional<double>>>& seriesValues);

// Everything the chart draws for one unit, computed once per change of steps, unit or settings.
struct PreviewChartData {
  QString key;
  std::vector<PreviewChartPoint> points;
  bool anyIntensity = false;
  bool anyMin = false;
  bool anyMax = false;
  std::optional<PreviewChartAxisRange> range;
  std::vector<ui::ChartBand> zoneBands;
  std::vector<ui::ChartBand> phaseBands;
  std::vector<ui::ChartAnnotation> annotations;
};
PreviewChartData buildPreviewChartData(const std::vector<WorkoutStep>& steps, const QString& key,
                                       const athlete::AthleteSettings* settings, bool showHeartRateZones,
                                       bool showPaceZones);

}  // namespace vadavuv::planning
