#pragma once

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/screens/components/graph/graph_utils.h"
#include "features/training/model/threshold_line.h"
#include "utils/date_time.h"
#include "vadavuv_ui_library/charts/chart_types.h"

#include <QColor>

#include <map>
#include <optional>
#include <vector>

namespace vadavuv::training {

struct Lap;
class GraphSettingsNotifier;

// The optimal heart-rate zone of a session, when the analytics found one.
struct OptimalZone {
  double zoneMinBpm = 0.0;
  double zoneMaxBpm = 0.0;
};

// Zone number (1..5) to colour; zones without a colour draw grey.
const std::map<int, QColor>& hrZoneColors();
const std::map<int, QColor>& paceZoneColors();

// Shading outside the trim range, from the first lap's start and to the last lap's end; none
// unless both ends are given.
std::vector<ui::ChartBand> buildTrimPlotBands(const std::vector<Lap>& laps, const std::optional<DateTime>& trimStart,
                                              const std::optional<DateTime>& trimEnd, const QColor& primary);
// Two-pixel lines at the trim ends (none unless both are given).
std::vector<ui::ChartBand> buildTrimMarkers(const std::optional<DateTime>& trimStart,
                                            const std::optional<DateTime>& trimEnd, const QColor& primary);
// A line at each lap's start, in the lap's colour.
std::vector<ui::ChartBand> buildLapPlotBands(const std::vector<Lap>& laps, const std::vector<QColor>& lapColors);
std::vector<ui::ChartAnnotation> buildLapAnnotations(const std::vector<Lap>& laps,
                                                     const std::vector<QColor>& lapColors);
std::vector<ui::ChartBand> buildSelectionPlotBands(const std::optional<DateTime>& start,
                                                   const std::optional<DateTime>& end, const QColor& primary);

// One horizontal line per threshold line, labelled at its right end.
std::vector<ui::ChartBand> buildThresholdPlotBands(const std::vector<ThresholdLine>& lines);

// The value-axis bands of the single chart: heart-rate zones, pace zones, the optimal zone and
// the threshold lines of every visible variable, by the settings.
std::vector<ui::ChartBand> buildZonePlotBands(const GraphSettingsNotifier& settings,
                                              const std::optional<athlete::AthleteSettings>& athlete,
                                              const std::optional<OptimalZone>& optimal,
                                              const QStringList& variables);
// The same bands split by axis: those whose zone key ("hr_zones", "pace_zones"; the optimal zone
// goes with the heart-rate zones) or whose variable stands on `side`; a key without an entry
// stands on the left.
std::vector<ui::ChartBand> buildZonePlotBands(const GraphSettingsNotifier& settings,
                                              const std::optional<athlete::AthleteSettings>& athlete,
                                              const std::optional<OptimalZone>& optimal,
                                              const QStringList& variables,
                                              const std::map<QString, YAxisSide>& sides, YAxisSide side);
// The bands of one stacked chart: only the heart-rate and pace charts have any.
std::vector<ui::ChartBand> buildStackedPlotBands(const QString& key, const GraphSettingsNotifier& settings,
                                                 const std::optional<athlete::AthleteSettings>& athlete,
                                                 const std::optional<OptimalZone>& optimal,
                                                 const QStringList& visibleVariables);

// The lap colour of a position; a short palette starts again.
QColor lapColorAt(const std::vector<QColor>& lapColors, int position);

// Milliseconds since the epoch, the x of the session charts.
inline double chartX(const DateTime& time) { return static_cast<double>(time.microseconds() / 1000); }

}  // namespace vadavuv::training
