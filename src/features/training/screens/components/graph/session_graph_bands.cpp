/*
 * Turns laps, trim and selection times, athlete zones and threshold lines into the plain bands and
 * annotations that a chart draws. One band struct serves both axes: lap, trim and selection bands
 * hold chartX milliseconds, while zone and threshold bands hold values of the value axis, so the
 * two kinds must not be handed to the same axis. The zone and stacked builders read their switches
 * from the graph settings and append through shared helpers. Nothing but constant colours is kept
 * between calls, so bands already built do not follow a later change of settings.
 */
#include "features/training/screens/components/graph/session_graph_bands.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/model/lap_model.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <cmath>
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Stands in where no colour is known: a zone number outside the tables or a lap without a palette.
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kOptimal = QColor::fromRgba(0xFF22C55E);

// A zone without a colour gets grey at a fixed 0.2, whatever opacity was asked for: a sixth pace
// zone is drawn at 0.2 while the first five use 0.3.
QColor zoneFill(const std::map<int, QColor>& colors, int zone, double opacity) {
  auto it = colors.find(zone);
  return it == colors.end() ? ui::withOpacity(kGrey, 0.2) : ui::withOpacity(it->second, opacity);
}

// The common look of the value-axis zones. The border is transparent, so its width of 2 shows
// nothing until a caller such as appendOptimal sets a border colour.
ui::ChartBand zoneBand(double lo, double hi, const QColor& fill, const QString& name) {
  ui::ChartBand band;
  band.start = lo;
  band.end = hi;
  band.fill = fill;
  band.border = Qt::transparent;
  band.borderWidth = 2;
  band.text = name;
  band.textAlignment = Qt::AlignLeft | Qt::AlignBottom;
  return band;
}

// The position in the list picks the colour, not the zone's name: index 0 is zone 1 and index 4 is
// zone 5, while index 5 asks for zone 6 and falls back to grey. The list must therefore run from
// the lowest zone up.
void appendHrZones(std::vector<ui::ChartBand>& out, const athlete::AthleteSettings& athlete) {
  for (std::size_t i = 0; i < athlete.heartRateZones.size(); ++i) {
    const auto& z = athlete.heartRateZones[i];
    out.push_back(zoneBand(static_cast<double>(z.lowerBound), static_cast<double>(z.upperBound),
                           zoneFill(hrZoneColors(), static_cast<int>(i) + 1, 0.2), ui::zoneDisplayName(z.name)));
  }
}

// Numbered by position like the heart-rate zones, but from its own colour table and slightly
// stronger. The bounds go out as the athlete settings hold them; no unit is converted here.
void appendPaceZones(std::vector<ui::ChartBand>& out, const athlete::AthleteSettings& athlete) {
  for (std::size_t i = 0; i < athlete.paceZones.size(); ++i) {
    const auto& z = athlete.paceZones[i];
    out.push_back(zoneBand(z.lowerBound, z.upperBound, zoneFill(paceZoneColors(), static_cast<int>(i) + 1, 0.3),
                           ui::zoneDisplayName(z.name)));
  }
}

// Starts from a plain zone band and overrides what sets it apart: a visible one-pixel border, and
// its name at the right end so that it does not cover the zone names on the left.
void appendOptimal(std::vector<ui::ChartBand>& out, const OptimalZone& optimal) {
  ui::ChartBand band = zoneBand(optimal.zoneMinBpm, optimal.zoneMaxBpm, ui::withOpacity(kOptimal, 0.15),
                                l10n::uiText(l10n::GraphText::graphOptimalBand));
  band.border = ui::withOpacity(kOptimal, 0.6);
  band.borderWidth = 1;
  band.textColor = kOptimal;
  band.textAlignment = Qt::AlignRight | Qt::AlignBottom;
  out.push_back(band);
}

// The bands are held in a local because begin() and end() must come from the same vector; two
// separate calls would give iterators of two different ones.
void appendThresholds(std::vector<ui::ChartBand>& out, const std::vector<ThresholdLine>& lines) {
  auto bands = buildThresholdPlotBands(lines);
  out.insert(out.end(), bands.begin(), bands.end());
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// keys count from 1, which is why the callers add 1 to a list index.
const std::map<int, QColor>& hrZoneColors() {
  static const std::map<int, QColor> colors = {{1, QColor::fromRgba(0xFFF8B195)},
                                               {2, QColor::fromRgba(0xFFF67280)},
                                               {3, QColor::fromRgba(0xFFC06C84)},
                                               {4, QColor::fromRgba(0xFF6C5B7B)},
                                               {5, QColor::fromRgba(0xFF355C7D)}};
  return colors;
}

const std::map<int, QColor>& paceZoneColors() {
  static const std::map<int, QColor> colors = {{1, QColor::fromRgba(0xFF9DB4C0)},
                                               {2, QColor::fromRgba(0xFF5C89A8)},
                                               {3, QColor::fromRgba(0xFF7B6B8C)},
                                               {4, QColor::fromRgba(0xFF503D6E)},
                                               {5, QColor::fromRgba(0xFF2A4B6D)}};
  return colors;
}

// With three colours, position 4 gives 4 % 3 = 1, the second colour. The empty check has to come
// first, as a modulo by zero is undefined, and a negative position would turn into a huge index in
// the cast.
QColor lapColorAt(const std::vector<QColor>& lapColors, int position) {
  if (lapColors.empty() || position < 0) return kGrey;
  return lapColors[static_cast<std::size_t>(position) % lapColors.size()];
}

// For laps from 0 to 60 minutes trimmed to 10 and 50, the bands cover 0 to 10 and 50 to 60. Only
// the first and last lap are read, so the laps must be in time order.
std::vector<ui::ChartBand> buildTrimPlotBands(const std::vector<Lap>& laps, const std::optional<DateTime>& trimStart,
                                              const std::optional<DateTime>& trimEnd, const QColor& primary) {
  if (!trimStart || !trimEnd || laps.empty()) return {};
  ui::ChartBand before;
  before.start = chartX(laps.front().startTime);
  before.end = chartX(*trimStart);
  before.fill = ui::withOpacity(primary, 0.6);
  // Copied for its fill alone; both ends are replaced below.
  ui::ChartBand after = before;
  after.start = chartX(*trimEnd);
  after.end = chartX(laps.back().endTime);
  return {before, after};
}

// Each marker is a band of no width, so only its border can be seen. Unlike the shading, this
// needs no laps.
std::vector<ui::ChartBand> buildTrimMarkers(const std::optional<DateTime>& trimStart,
                                            const std::optional<DateTime>& trimEnd, const QColor& primary) {
  if (!trimStart || !trimEnd) return {};
  std::vector<ui::ChartBand> out;
  for (const auto& t : {*trimStart, *trimEnd}) {
    ui::ChartBand line;
    line.start = line.end = chartX(t);
    line.border = ui::withOpacity(primary, 0.8);
    line.borderWidth = 2;
    out.push_back(line);
  }
  return out;
}

// The colour goes by the lap's position, as in buildLapAnnotations, so a line and its label match.
// Both functions must be given the same laps and palette in the same order.
std::vector<ui::ChartBand> buildLapPlotBands(const std::vector<Lap>& laps, const std::vector<QColor>& lapColors) {
  std::vector<ui::ChartBand> out;
  for (std::size_t i = 0; i < laps.size(); ++i) {
    const QColor colour = ui::withOpacity(lapColorAt(lapColors, static_cast<int>(i)), 0.5);
    ui::ChartBand band;
    band.start = band.end = chartX(laps[i].startTime);
    band.fill = colour;
    band.border = colour;
    band.borderWidth = 2;
    out.push_back(band);
  }
  return out;
}

std::vector<ui::ChartAnnotation> buildLapAnnotations(const std::vector<Lap>& laps,
                                                     const std::vector<QColor>& lapColors) {
  std::vector<ui::ChartAnnotation> out;
  for (std::size_t i = 0; i < laps.size(); ++i) {
    ui::ChartAnnotation a;
    a.x = chartX(laps[i].startTime);
    a.y = 0.0;
    // At the foot of the plot: y = 0 lies below most heart-rate and speed ranges.
    a.pinToBottom = true;
    // The text counts from 1 and the colour from 0: laps[0] reads as lap 1 and takes the first
    // colour of the palette.
    a.text = l10n::uiText(l10n::SessionText::detailsLapNumber).arg(i + 1);
    a.textColor = Qt::white;
    a.background = lapColorAt(lapColors, static_cast<int>(i));
    a.textPixelSize = 10;
    out.push_back(a);
  }
  return out;
}

// A selection with only one end set is still being made or was cleared, and draws nothing. The
// ends are used in the order given, without sorting.
std::vector<ui::ChartBand> buildSelectionPlotBands(const std::optional<DateTime>& start,
                                                   const std::optional<DateTime>& end, const QColor& primary) {
  if (!start || !end) return {};
  ui::ChartBand band;
  band.start = chartX(*start);
  band.end = chartX(*end);
  band.fill = ui::withOpacity(primary, 0.2);
  band.border = primary;
  band.borderWidth = 1;
  return {band};
}

// Start and end are both the threshold's value, so the border alone forms the line and carries its
// colour and dash pattern.
std::vector<ui::ChartBand> buildThresholdPlotBands(const std::vector<ThresholdLine>& lines) {
  std::vector<ui::ChartBand> out;
  for (const auto& line : lines) {
    ui::ChartBand band;
    band.start = band.end = line.value;
    band.border = line.color;
    band.borderWidth = 2;
    band.fill = kGrey;  // a band of no height shows no fill
    band.dashPattern = dashArray(line.lineStyle);
    band.text = line.label;
    band.textColor = line.color;
    band.textPixelSize = 10;
    band.textWeight = 500;
    band.textFamily = QStringLiteral("JetBrains Mono");
    band.textAlignment = Qt::AlignRight | Qt::AlignBottom;
    out.push_back(band);
  }
  return out;
}

// With no sides given, every key counts as standing on the left, so asking for the left side
// returns all the bands.
std::vector<ui::ChartBand> buildZonePlotBands(const GraphSettingsNotifier& settings,
                                              const std::optional<athlete::AthleteSettings>& athlete,
                                              const std::optional<OptimalZone>& optimal,
                                              const QStringList& variables) {
  return buildZonePlotBands(settings, athlete, optimal, variables, {}, YAxisSide::left);
}

// Calling this once per side splits the bands without overlap, since a key stands on one side
// only. They are appended as heart-rate zones, pace zones, optimal zone, then thresholds.
std::vector<ui::ChartBand> buildZonePlotBands(const GraphSettingsNotifier& settings,
                                              const std::optional<athlete::AthleteSettings>& athlete,
                                              const std::optional<OptimalZone>& optimal,
                                              const QStringList& variables,
                                              const std::map<QString, YAxisSide>& sides, YAxisSide side) {
  auto on = [&](const QString& key) { return axisSideOf(sides, key) == side; };
  std::vector<ui::ChartBand> out;
  // Looked up once for two uses: the optimal zone has no key of its own and follows the heart-rate
  // zones.
  const bool hrHere = on(QStringLiteral("hr_zones"));
  if (athlete && settings.showHRZones() && hrHere) appendHrZones(out, *athlete);
  if (athlete && settings.showPaceZones() && on(QStringLiteral("pace_zones"))) appendPaceZones(out, *athlete);
  if (settings.showOptimalHRZone() && optimal && hrHere) appendOptimal(out, *optimal);
  if (settings.showThresholdLines()) {
    // Lines of a hidden metric are left out, as there is no curve to read them against.
    const QStringList hidden = settings.unselectedMetrics();
    for (const auto& key : variables)
      if (!hidden.contains(key) && on(key)) appendThresholds(out, settings.getThresholdsForVariable(key));
  }
  return out;
}

// Takes no axis side: a stacked chart shows one variable, so all its bands belong to the same
// value axis. Any key other than "hr" and "pace" falls through to an empty result.
std::vector<ui::ChartBand> buildStackedPlotBands(const QString& key, const GraphSettingsNotifier& settings,
                                                 const std::optional<athlete::AthleteSettings>& athlete,
                                                 const std::optional<OptimalZone>& optimal,
                                                 const QStringList& visibleVariables) {
  std::vector<ui::ChartBand> out;
  if (key == QLatin1String("hr") && (settings.showHRZones() || settings.showOptimalHRZone())) {
    if (athlete && settings.showHRZones()) appendHrZones(out, *athlete);
    if (settings.showOptimalHRZone() && optimal) appendOptimal(out, *optimal);
    if (settings.showThresholdLines() && !visibleVariables.isEmpty())
      appendThresholds(out, settings.getThresholdsForVariable(visibleVariables.front()));
  } else if (key == QLatin1String("pace") && settings.showPaceZones()) {
    if (athlete) appendPaceZones(out, *athlete);
    if (settings.showThresholdLines()) appendThresholds(out, settings.getThresholdsForVariable(QStringLiteral("pace")));
  }
  return out;
}

}  // namespace vadavuv::training
