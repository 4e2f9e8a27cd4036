/*
 * Builds the single, stacked and mini charts of a session, with their axes, zone bands and
 * tooltips. Rows keep the stored metric values; conversion to miles happens when a column is
 * plotted or a figure is written as text. A tooltip takes the x the chart reports, finds the row
 * again through rowAt and formats the stored value, so that nothing is converted twice. The
 * tooltip callbacks hold a pointer to the SessionChartData passed in, so that object must stay
 * alive and in place for as long as its charts can show a tooltip.
 */
#include "features/training/screens/components/graph/session_charts.h"

#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/screens/details_view/display_units.h"
#include "utils/numbers.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/utils/display_unit_system.h"

#include <QFont>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include "l10n/number_format.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {


// Used for the lines of the single chart; the stacked and mini charts take the library colour
// directly.
QColor seriesColour(const QString& key) {
  if (key == QLatin1String("distance")) return QColor(0x21, 0x96, 0xF3);  // Material blue
  return ui::getTrainingVariableColor(key);
}

// A filled circle in the given colour, as rich text. QColor::name() gives #rrggbb, so any
// transparency is dropped.
QString dot(const QColor& c) {
  return QStringLiteral("<span style=\"color:%1; font-size:12px\">&#9679;</span>").arg(c.name());
}

// Lap, elapsed time and clock time: the head of every session tooltip.
QString tooltipHead(const SessionChartData& data, const ChartRow& row, const std::vector<QColor>& lapColors) {
  // The div opened here is left open on purpose of layout: callers append their value lines and
  // then close it.
  QString html = QStringLiteral("<div style=\"font-size:11px\">");
  html += QStringLiteral("<b style=\"color:%1\">%2</b><br>")
              .arg(lapColorAt(lapColors, row.lapIndex).name(), l10n::uiText(l10n::SessionText::detailsLapNumber).arg(row.lapIndex + 1));
  html += QStringLiteral("<b>%1</b><br>%2").arg(formatElapsed(row.msecs() - data.originMsecs), clockText(row.timestamp, data.sessionUtcOffset));
  return html;
}

// Samples hold km/h, min/km and metres; an athlete who reads miles gets mph, min/mi, miles and
// feet, named, so a figure in one unit is never read as the other.
std::optional<QString> imperialSampleText(const QString& key, double stored, bool imperial) {
  // No result tells the caller to write the metric figure itself. That happens for metric users
  // and for a variable without a unit.
  if (!imperial) return std::nullopt;
  const QString unit = plottedSampleUnit(key, true);
  if (unit.isEmpty()) return std::nullopt;
  // Two decimals for miles, none for feet, one for the rest, including variables such as heart
  // rate that are not converted.
  const int decimals = key == QLatin1String("distance") ? 2 : key == QLatin1String("altitude") ? 0 : 1;
  return l10n::formatFixed(plottedSampleValue(key, stored, true), decimals) + QLatin1Char(' ') + unit;
}

// A variable as the legend and the tooltips name it: its key in English ("hr", "speed").
QString legendName(const QString& key) {
  using l10n::TextKey;
  using l10n::GraphText;
  const std::pair<const char*, TextKey> names[] = {
      {"hr", GraphText::legendHr},           {"speed", GraphText::legendSpeed},       {"pace", GraphText::legendPace},
      {"power", GraphText::legendPower},     {"cadence", GraphText::legendCadence},   {"distance", GraphText::legendDistance},
      {"altitude", GraphText::legendAltitude},
  };
  for (const auto& [id, text] : names) {
    if (key == QLatin1String(id)) return l10n::uiText(text);
  }
  // A key outside the table is shown as it is, so an unknown variable still gets a name.
  return key;
}

// Expects the stored value, not the plotted one, since imperialSampleText converts it. Metric
// figures get one decimal and no unit here, whereas miniChartTooltip adds the unit.
QString valueLine(const QString& key, double value, bool imperial) {
  return QStringLiteral("<br>%1&nbsp;%2&nbsp;&nbsp;<b>%3</b>")
      .arg(dot(ui::getTrainingVariableColor(key)), legendName(key),
           imperialSampleText(key, value, imperial).value_or(l10n::formatFixed(value, 1)));
}

void applyCommonChartSetup(ui::ChartView* chart, bool mobile) {
  ui::ChartZoomPanOptions zoom;
  zoom.maximumZoom = 0.1;
  chart->setZoomPan(zoom);
  // Reports one nearest point, which suits tooltips that look the whole row up by x. The mini
  // chart does not use this setup and groups its points instead.
  chart->setTrackballMode(ui::ChartTrackballMode::nearestPoint);
  chart->setPlotMargins(QMargins(10, 10, 10, mobile ? 8 : 10));
}

}  // namespace

// Heart rate, power and cadence pass through unchanged. The keys converted here must be the same
// ones that plottedSampleUnit renames, or a figure would carry the wrong unit.
double plottedSampleValue(const QString& key, double stored, bool imperial) {
  if (!imperial) return stored;
  const DisplayUnits units = DisplayUnits::stored(true);
  if (key == QLatin1String("speed")) return units.speed(stored);
  if (key == QLatin1String("pace")) return units.pace(stored);
  if (key == QLatin1String("distance")) return units.distance(stored);
  if (key == QLatin1String("altitude")) return units.elevation(stored);
  return stored;
}

QString plottedSampleUnit(const QString& key, bool imperial) {
  if (!imperial) return GraphUtils::unitForVariable(key);
  const DisplayUnits units = DisplayUnits::stored(true);
  if (key == QLatin1String("speed")) return units.speedUnit();
  if (key == QLatin1String("pace")) return units.paceUnit();
  if (key == QLatin1String("distance")) return units.distanceUnit();
  if (key == QLatin1String("altitude")) return units.elevationUnit();
  return GraphUtils::unitForVariable(key);
}

// Expects rows in time order, as prepareChartData returns them: the first row becomes the origin
// of elapsed time and rowAt searches x by halving. The unit choice is read once here, so data
// built before a change of units keeps the old one.
SessionChartData SessionChartData::fromRows(std::vector<ChartRow> rows, qint64 sessionUtcOffset) {
  SessionChartData d;
  d.sessionUtcOffset = sessionUtcOffset;
  d.imperial = ui::displayImperialUnits();
  // One shared vector of x values serves all series of the charts built from this data, and x[i]
  // belongs to rows[i]. It exists even without rows, so rowAt can read it freely.
  auto x = std::make_shared<std::vector<double>>();
  x->reserve(rows.size());
  for (const auto& r : rows) x->push_back(static_cast<double>(r.msecs()));
  d.x = std::move(x);
  if (!rows.empty()) {
    d.originMsecs = rows.front().msecs();
    d.utc = rows.front().timestamp.isUtc();
  }
  // Moved last, because x and the origin are taken from these rows first.
  d.rows = std::move(rows);
  return d;
}

// One value per row, gaps included, so the result lines up with x by position.
std::vector<double> SessionChartData::column(std::size_t variable) const {
  std::vector<double> out;
  out.reserve(rows.size());
  for (const auto& r : rows) out.push_back(r.values[variable]);
  if (!imperial || variable >= sampleVariableKeys().size()) return out;
  const QString key = sampleVariableKeys()[variable];
  for (double& v : out) v = plottedSampleValue(key, v, true);
  return out;
}

// Wants an exact match, which works because the chart's x values are the very doubles stored here.
// x is in whole milliseconds, so rows at 1000.2 and 1000.7 ms share x 1000, and the first of them
// is returned.
const ChartRow* SessionChartData::rowAt(double xValue) const {
  auto it = std::lower_bound(x->begin(), x->end(), xValue);
  if (it == x->end() || *it != xValue) return nullptr;
  return &rows[static_cast<std::size_t>(it - x->begin())];
}

void configureTimeAxis(ui::ChartView* chart, const SessionChartData& data, bool mobile) {
  chart->setXAxisKind(ui::ChartXAxisKind::dateTime);
  // The interval is in minutes and the axis in milliseconds: a 90-minute session has interval 5
  // and so a step of 300,000.
  chart->setXTickStep(calculateXAxisInterval(data.rows) * 60'000.0);
  const qint64 origin = data.originMsecs;
  const qint64 offset = data.sessionUtcOffset;
  // Copies the few numbers it needs, so unlike the tooltips the axis labels do not depend on the
  // data object staying alive.
  chart->setXLabelFormatter([origin, offset, mobile](double ms) {
    return timeAxisLabel(static_cast<qint64>(ms), origin, offset, mobile);
  });
  chart->setXLabelRotation(-45);
  QFont font(QStringLiteral("JetBrains Mono"));
  font.setPixelSize(mobile ? 9 : 11);
  chart->setLabelFont(font);
}

// An x that matches no row gives an empty text. Variables without a value in that row are left
// out, in contrast to the mini chart, which lists them as N/A.
QString singleChartTooltip(const SessionChartData& data, double x, const QStringList& shownVariables,
                           const std::vector<QColor>& lapColors) {
  const ChartRow* row = data.rowAt(x);
  if (!row) return {};
  QString html = tooltipHead(data, *row, lapColors);
  for (const auto& key : shownVariables)
    if (const auto v = row->value(key)) html += valueLine(key, *v, data.imperial);
  return html + QStringLiteral("</div>");
}

QString stackedChartTooltip(const SessionChartData& data, double x, const QString& key, double value,
                            const std::vector<QColor>& lapColors) {
  const ChartRow* row = data.rowAt(x);
  if (!row) return {};
  // The row's stored value: the plotted one is in the user's units already.
  const double stored = row->value(key).value_or(std::isfinite(value) ? value : 0.0);
  return tooltipHead(data, *row, lapColors) + valueLine(key, stored, data.imperial) + QStringLiteral("</div>");
}

// Lists all given variables, with N/A for those that have no figure. Entry i of values is read as
// the plotted value of variables[i].
QString miniChartTooltip(const SessionChartData& data, double x, const QStringList& variables,
                         const std::vector<double>& values) {
  const ChartRow* row = data.rowAt(x);
  if (!row) return {};
  QString html = QStringLiteral("<div style=\"font-size:11px\"><b>%1</b>").arg(clockText(row->timestamp, data.sessionUtcOffset));
  for (int i = 0; i < variables.size(); ++i) {
    const auto& key = variables[i];
    // The row's stored value where it has one: the plotted values are in the user's units.
    const double plotted = i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : kNaN;
    // A plotted value can stand in for a missing stored one only in metric, where the two are the
    // same; in miles it is already converted and would be converted again below.
    const double v = row->value(key).value_or(data.imperial ? kNaN : plotted);
    const auto imperial = std::isfinite(v) ? imperialSampleText(key, v, data.imperial) : std::nullopt;
    const QString text = imperial ? *imperial
                         : std::isfinite(v) ? l10n::formatFixed(v, 1) + QLatin1Char(' ') + GraphUtils::unitForVariable(key)
                                            : QStringLiteral("N/A ") + GraphUtils::unitForVariable(key);
    html += QStringLiteral("<br>%1&nbsp;%2&nbsp;&nbsp;<b>%3</b>").arg(dot(ui::getTrainingVariableColor(key)), legendName(key), text);
  }
  return html + QStringLiteral("</div>");
}

// Draws the variables on one plot with up to two value axes. The right axis has to be added before
// the series, since a series names its axis when it is created.
ui::ChartView* buildSingleChart(const SessionChartData& data, const QStringList& variables,
                                const GraphSettingsNotifier& settings, const SessionChartStyle& style,
                                QWidget* parent) {
  auto* chart = new ui::ChartView(parent);
  chart->setObjectName(QStringLiteral("single_graph"));
  applyCommonChartSetup(chart, style.mobile);
  configureTimeAxis(chart, data, style.mobile);

  // The right axis is there whenever some variable is put on it, shown or not.
  ui::ChartAxisId right = -1;
  for (const auto& [key, side] : style.axisSides) {
    if (side != YAxisSide::right) continue;
    ui::ChartValueAxisSpec spec;
    spec.side = ui::ChartAxisSide::right;
    spec.grid = false;
    right = chart->addValueAxis(spec);
    // One right axis is enough, however many variables are assigned to it.
    break;
  }

  // Metrics switched off in the settings are skipped even when they are among the variables passed
  // in.
  const QStringList hidden = settings.unselectedMetrics();
  QStringList shown;
  for (const auto& key : variables) {
    if (hidden.contains(key)) continue;
    const auto index = sampleVariableIndex(key);
    if (!index) continue;
    // Collected beside the drawn lines so that the tooltip names exactly the variables on the
    // plot.
    shown << key;
    ui::ChartLineSeriesSpec spec;
    spec.name = legendName(key);
    spec.color = seriesColour(key);
    spec.opacity = key == QLatin1String("pace") ? 0.8 : 1.0;
    const bool markers = key != QLatin1String("distance") && key != QLatin1String("altitude");
    spec.markerSize = markers ? 2.0 : 0.0;
    // Without a right axis the line falls back to the primary one.
    spec.axis = (axisSideOf(style.axisSides, key) == YAxisSide::right && right >= 0)
                    ? right
                    : ui::kPrimaryValueAxis;
    const int s = chart->addLineSeries(spec);
    chart->setSeriesData(s, {data.x, data.column(*index)});
  }
  // Zone bands and threshold lines stand on the axis of their zone key or variable.
  if (right >= 0) {
    // With two axes the bands are split by side, so that a band is measured on the scale of its
    // own variable; with one axis they all go on that axis.
    chart->setValueBands(ui::kPrimaryValueAxis, QStringLiteral("zones"),
                         buildZonePlotBands(settings, style.athlete, style.optimal, variables, style.axisSides,
                                            YAxisSide::left));
    chart->setValueBands(right, QStringLiteral("zones"),
                         buildZonePlotBands(settings, style.athlete, style.optimal, variables, style.axisSides,
                                            YAxisSide::right));
  } else {
    chart->setValueBands(ui::kPrimaryValueAxis, QStringLiteral("zones"),
                         buildZonePlotBands(settings, style.athlete, style.optimal, variables));
  }
  chart->setLegendVisible(true);
  // The colours are copied into the callback because the style may be gone by the time a tooltip
  // is shown; the rows are only pointed to.
  const std::vector<QColor> lapColors = style.lapColors;
  const SessionChartData* rows = &data;
  chart->setTrackballTooltip([rows, shown, lapColors](const ui::ChartTrackballInfo& info) {
    return singleChartTooltip(*rows, info.x, shown, lapColors);
  });
  return chart;
}

// One variable per chart, named after its key. The visible variables affect the zone bands, not
// the line. A key that is not a sample variable still yields a chart, but without a line.
ui::ChartView* buildStackedChart(const SessionChartData& data, const QString& key, const QStringList& visibleVariables,
                                 const GraphSettingsNotifier& settings, const SessionChartStyle& style,
                                 QWidget* parent) {
  auto* chart = new ui::ChartView(parent);
  chart->setObjectName(QStringLiteral("multi_graph_") + key);
  applyCommonChartSetup(chart, style.mobile);
  configureTimeAxis(chart, data, style.mobile);
  chart->setXPlotOffset(20);
  if (key == QLatin1String("pace")) {
    // Faster paces stand higher; the axis ends past the slowest pace zone.
    ui::ChartValueAxisSpec spec;
    spec.inverted = true;
    spec.minimum = 0.0;
    double maximum = 20.0;
    if (style.athlete && !style.athlete->paceZones.empty())
      maximum = std::ceil(style.athlete->paceZones.back().upperBound) + 20.0;
    spec.maximum = maximum;
    spec.labelFormatter = [](double v) { return l10n::formatSignificant(v, 6) + QStringLiteral(":00"); };
    chart->configureValueAxis(ui::kPrimaryValueAxis, spec);
  }
  chart->setValueBands(ui::kPrimaryValueAxis, QStringLiteral("zones"),
                       buildStackedPlotBands(key, settings, style.athlete, style.optimal, visibleVariables));
  if (const auto index = sampleVariableIndex(key)) {
    ui::ChartLineSeriesSpec spec;
    spec.name = legendName(key);
    spec.color = ui::getTrainingVariableColor(key);
    const int s = chart->addLineSeries(spec);
    chart->setSeriesData(s, {data.x, data.column(*index)});
  }
  chart->setLegendVisible(false);
  const std::vector<QColor> lapColors = style.lapColors;
  const SessionChartData* rows = &data;
  chart->setTrackballTooltip([rows, key, lapColors](const ui::ChartTrackballInfo& info) {
    // This chart has a single line, so the first reported value is the one for key; NaN marks that
    // none was reported.
    const double v = info.values.empty() ? kNaN : info.values.front().y;
    return stackedChartTooltip(*rows, info.x, key, v, lapColors);
  });
  chart->setCursor(Qt::PointingHandCursor);
  return chart;
}

namespace {

// Gives the name with its unit in brackets, in the same units as the plotted column. A key outside
// the table is returned without a unit.
QString sampleAxisTitle(const QString& key, bool imperial) {
  using l10n::GraphText;
  const std::pair<const char*, l10n::TextKey> names[] = {
      {"hr", GraphText::graphVariableHeartRate}, {"speed", GraphText::graphVariableSpeed},
      {"pace", GraphText::graphVariablePace},    {"power", GraphText::graphVariablePower},
      {"cadence", GraphText::graphVariableCadence}, {"distance", GraphText::graphVariableDistance},
      {"altitude", GraphText::graphVariableAltitude},
  };
  for (const auto& [id, name] : names) {
    if (key == QLatin1String(id))
      return l10n::uiText(name) + QStringLiteral(" (") + plottedSampleUnit(key, imperial) + QLatin1Char(')');
  }
  return key;
}

}  // namespace

// Names each axis after the first shown variable on its side. With heart rate left and speed, then
// pace, right, the right title is that of speed.
SampleValueAxisTitles sampleValueAxisTitles(const QStringList& shownVariables,
                                            const std::map<QString, YAxisSide>& axisSides, bool imperial) {
  SampleValueAxisTitles t;
  for (const auto& key : shownVariables) {
    QString& title = axisSideOf(axisSides, key) == YAxisSide::right ? t.right : t.left;
    if (title.isEmpty()) title = sampleAxisTitle(key, imperial);
  }
  // A side without a shown variable gets a general title, so neither title is left empty by that.
  if (t.left.isEmpty()) t.left = l10n::uiText(l10n::GraphText::graphLeftAxis);
  if (t.right.isEmpty()) t.right = l10n::uiText(l10n::GraphText::graphRightAxis);
  // Looks at all assigned sides and not just the shown variables, the same rule by which
  // buildSingleChart adds its right axis.
  t.rightShown = std::any_of(axisSides.begin(), axisSides.end(),
                             [](const auto& entry) { return entry.second == YAxisSide::right; });
  return t;
}

// A plain preview without zoom, time axis or grid. Titles are optional, and giving them also
// changes how the right axis is decided.
ui::ChartView* buildMiniChart(const SessionChartData& data, const QStringList& variables,
                              const std::map<QString, YAxisSide>& axisSides, QWidget* parent,
                              const std::optional<SampleValueAxisTitles>& titles) {
  auto* chart = new ui::ChartView(parent);
  chart->setObjectName(QStringLiteral("mini_graph"));
  ui::ChartZoomPanOptions zoom;
  zoom.enabled = false;
  chart->setZoomPan(zoom);
  chart->setXAxisKind(ui::ChartXAxisKind::dateTime);
  chart->setXAxisVisible(false);
  chart->setXGrid(false);
  chart->setPlotMargins(QMargins(0, 0, 0, 0));
  // Groups the points of the lines at one x, as the tooltip lists the variables together.
  chart->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  ui::ChartValueAxisSpec primary;
  primary.grid = false;
  if (titles) primary.title = titles->left;
  chart->configureValueAxis(ui::kPrimaryValueAxis, primary);
  ui::ChartAxisId right = -1;
  const bool anyShownRight = std::any_of(variables.begin(), variables.end(), [&axisSides](const QString& key) {
    return axisSideOf(axisSides, key) == YAxisSide::right;
  });
  // With titles the right axis follows rightShown, so it can stand there with no line on it;
  // without titles it appears only if one of the drawn variables is on the right.
  if (titles ? titles->rightShown : anyShownRight) {
    ui::ChartValueAxisSpec spec;
    spec.side = ui::ChartAxisSide::right;
    spec.grid = false;
    if (titles) spec.title = titles->right;
    right = chart->addValueAxis(spec);
  }
  for (const auto& key : variables) {
    const auto index = sampleVariableIndex(key);
    if (!index) continue;
    ui::ChartLineSeriesSpec spec;
    spec.name = legendName(key);
    spec.color = ui::getTrainingVariableColor(key);
    // There is no fallback to the primary axis here, unlike in buildSingleChart, so titles must be
    // made from the same axisSides as are passed in.
    spec.axis = axisSideOf(axisSides, key) == YAxisSide::right ? right : ui::kPrimaryValueAxis;
    const int s = chart->addLineSeries(spec);
    chart->setSeriesData(s, {data.x, data.column(*index)});
  }
  const SessionChartData* rows = &data;
  chart->setTrackballTooltip([rows, variables](const ui::ChartTrackballInfo& info) {
    // Keeps the order in which the chart reports the points, since miniChartTooltip matches values
    // to variables by position.
    std::vector<double> values;
    for (const auto& v : info.values) values.push_back(v.y);
    return miniChartTooltip(*rows, info.x, variables, values);
  });
  chart->setCursor(Qt::PointingHandCursor);
  return chart;
}

}  // namespace vadavuv::training
