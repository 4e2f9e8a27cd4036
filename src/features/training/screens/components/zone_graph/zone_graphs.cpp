/*
 * Builds the heart-rate, pace and power zone graphs, which differ only in the text naming each
 * zone. Each constructor turns durations and zones into finished bars through buildZoneBars and
 * hands them to the ZoneGraph base, which does the layout. Bar colours are taken from the theme at
 * that moment, so an existing graph keeps its colours until it is built anew.
 */
#include "features/training/screens/components/zone_graph/zone_graphs.h"

#include "features/athlete_settings/model/zones.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "features/training/screens/components/metric_statistics_table.h"

namespace vadavuv::training {

namespace {

template <class Zone>
std::vector<ZoneBar> zoneBars(const ZoneDurations& durations, Duration total, const std::vector<Zone>& zones,
                          QString (*label)(const Zone&)) {
  // Zone is spelled out because a plain function pointer gives the compiler nothing to deduce the
  // std::function parameter from.
  return buildZoneBars<Zone>(durations, total, zones, SimpleZoneColorScheme(), ui::currentTheme().isDark(), label);
}

}  // namespace

HeartRateZoneGraph::HeartRateZoneGraph(const ZoneDurations& durations, Duration total,
                                       const std::vector<athlete::HeartRateZone>& zones, QWidget* parent)
    : ZoneGraph(zoneBars(durations, total, zones, &HeartRateZoneGraph::label), kHeight, parent) {}

QString HeartRateZoneGraph::label(const athlete::HeartRateZone& zone) {
  return QStringLiteral("%1 (%2-%3)").arg(ui::zoneDisplayName(zone.name)).arg(zone.lowerBound).arg(zone.upperBound);
}

// The label needs the unit as well, so a lambda carries it instead of the function pointer
// zoneBars takes. Capturing by reference is enough: buildZoneBars calls it while running and keeps
// only the resulting text.
PaceZoneGraph::PaceZoneGraph(const ZoneDurations& durations, Duration total, const std::vector<athlete::PaceZone>& zones,
                             const QString& unit, QWidget* parent)
    : ZoneGraph(buildZoneBars<athlete::PaceZone>(durations, total, zones, SimpleZoneColorScheme(), ui::currentTheme().isDark(),
                                                 [&unit](const athlete::PaceZone& zone) { return label(zone, unit); }),
                kHeight, parent) {}

QString PaceZoneGraph::label(const athlete::PaceZone& zone, const QString& unit) {
  // Bounds are decimal minutes: 5.5 becomes 330 seconds before formatting.
  return QStringLiteral("%1 (%2\u2013%3 /%4)")
      .arg(ui::zoneDisplayName(zone.name), formatPaceSeconds(zone.lowerBound * 60.0),
           formatPaceSeconds(zone.upperBound * 60.0), unit);
}

PowerZoneGraph::PowerZoneGraph(const ZoneDurations& durations, Duration total,
                               const std::vector<athlete::PowerZone>& zones, QWidget* parent)
    : ZoneGraph(zoneBars(durations, total, zones, &PowerZoneGraph::label), kHeight, parent) {}

QString PowerZoneGraph::label(const athlete::PowerZone& zone) {
  // Bounds are rounded to whole numbers, so 55.6 reads 56; the last per cent sign has no digit
  // after it and stays as text.
  return QStringLiteral("%1 (%2-%3%)").arg(ui::zoneDisplayName(zone.name), QString::number(zone.lowerBound, 'f', 0),
                                           QString::number(zone.upperBound, 'f', 0));
}

}  // namespace vadavuv::training

#include "moc_zone_graphs.cpp"
