/*
 * Builds the three ready-made dashboards as lists of widget specs and looks up their display
 * names. The entry function picks the texts, then one builder per dashboard assembles its widgets
 * from small factories: these make the metrics, series, charts and tables, and widget() adds ids,
 * place, filters and time ranges. A chart series is tied to its metric by a shared generated key,
 * so that key is created once and passed to both. Apart from constants and the English fallback
 * texts, nothing is kept between calls.
 */
#include "features/dashboard/screens/templates/premade_dashboards.h"

#include "l10n/app_localizations.h"
#include "l10n/app_localizations_en.h"
#include "l10n/texts/home_texts.h"
#include "utils/uuid.h"

#include <algorithm>
#include <QRgb>

namespace vadavuv::dashboard {
namespace {

using namespace vadavuv::ui;
using Q = VadavuvTimeRangeQuickSelection;

// Gives a fresh random id on each call, so a caller that needs the same id in two places must
// store it first.
QString newId() { return Uuid().v4(); }

// The app's own load of a session, from its effort series: every session with samples has it,
// where a device's load field ("training.exercise_load", Polar's cardio load) only some files
// and integrations carry.
const QString kSessionLoad = QStringLiteral("training.effort_score");

// The English texts when no localisation is given.
const l10n::AppLocalizations& textsOf(const l10n::AppLocalizations* texts) {
  // Created on first use and kept until the program ends, so the returned reference stays valid.
  // Texts passed in by the caller are only borrowed and must live until the lookups are done.
  static const l10n::AppLocalizationsEn english;
  return texts ? *texts : english;
}

// Puts all values into a single filter: "training.type" with "run" and "running" becomes one
// filter holding two values, not two filters.
VadavuvFilter equalFilter(const QString& field, std::vector<QString> values) {
  VadavuvFilter f;
  f.metric = field;
  f.comparison = QueryableItemFilterComparison::equal;
  for (const auto& v : values) f.values.push_back(v.toStdString());
  f.id = newId();
  return f;
}

// The conditions of one widget; each use gets its own ids.
struct Conditions {
  // Pairs of a field and its accepted values; each pair becomes one filter, in this order. A
  // default-constructed Conditions has no pairs and builds an empty filter list.
  std::vector<std::pair<QString, std::vector<QString>>> items;
  std::vector<VadavuvFilter> build() const {
    std::vector<VadavuvFilter> out;
    for (const auto& [field, values] : items) out.push_back(equalFilter(field, values));
    return out;
  }
};

// The training condition: the chosen integration, then the texts a training file's import gives
// its session (the maker, "unknown" for others), so sessions imported from files show whichever
// integration was chosen.
std::vector<QString> premadeTrainingIntegrations(const QString& training) {
  // The chosen integration goes first and the search below keeps it from being listed twice.
  // Choosing "unknown" gives three entries with "unknown" in front; a name outside the fixed three
  // gives four.
  std::vector<QString> out{training};
  for (const char* file : {"garmin", "polar", "unknown"}) {
    const QString text = QString::fromLatin1(file);
    if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
  }
  return out;
}

// The key must be the one given to the chart series that draws this metric. Without a display name
// the stored field name is shown, so "sleep.duration" would then be the metric's visible name too.
QueryMetric metric(const QString& key, const QString& name, CalculationType calculation, QString displayName = {}) {
  QueryMetric m;
  m.key = key;
  m.metric = name;
  m.name = displayName.isEmpty() ? name : displayName;
  m.calculationType = calculation;
  return m;
}

// Filled by position in the order x, y, width, height: {4, 0, 4, 3} starts at x 4, y 0 and is 4
// wide and 3 high.
struct Place {
  qint64 x, y, width, height;
};

// Turns a presentation and its data into a finished widget with a new id. Filters and time range
// are set here for both levels, so the builders pass queries without them.
VadavuvWidgetSpecV2 widget(const QString& title, WidgetPresentation presentation, WidgetData data,
                           const Conditions& conditions, Q dataRange, Q widgetRange, Place place) {
  VadavuvWidgetSpecV2 w;
  w.id = newId();
  w.title = title;
  w.kind = WidgetKind::visualization;
  w.layout.x = place.x;
  w.layout.y = place.y;
  w.layout.width = place.width;
  w.layout.height = place.height;
  w.presentation = std::move(presentation);
  // The same conditions at data and widget level, each with ids of its own.
  if (const auto* q = data.analyticsQuery()) {
    // Works on a copy, whose filters and time range are replaced outright; anything the caller had
    // set in those two fields is lost.
    AnalyticsQueryData scoped = *q;
    scoped.filters = conditions.build();
    scoped.timeRange = vadavuvWidgetTimeRangeFromQuickSelection(dataRange);
    w.data = scoped;
  } else if (const auto* e = data.entitySelection()) {
    EntitySelectionData scoped = *e;
    scoped.filters = conditions.build();
    scoped.timeRange = vadavuvWidgetTimeRangeFromQuickSelection(dataRange);
    w.data = scoped;
  } else {
    // Data of another kind is passed on unchanged, so the conditions and the data range then reach
    // the widget level only.
    w.data = std::move(data);
  }
  // Built again rather than copied from the data above, because a copy would repeat the filter
  // ids.
  w.filters = conditions.build();
  w.timeRange = vadavuvWidgetTimeRangeFromQuickSelection(widgetRange);
  return w;
}

// Charts, goals and cards give metrics and leave the dataset unset. Tables do the reverse: no
// metrics, just the dataset their columns come from.
AnalyticsQueryData query(std::vector<QueryMetric> metrics, std::optional<QString> dataset = std::nullopt) {
  AnalyticsQueryData q;
  q.metrics = std::move(metrics);
  q.dataset = std::move(dataset);
  return q;
}

// The key has to match a metric in the same widget's query. Positions count from 0 in the order
// the builders list their series.
ChartSeries series(const QString& key, GraphType type, QRgb color, qint64 position, bool label = false) {
  ChartSeries s;
  s.key = key;
  s.graphType = type;
  s.color = color;
  s.position = position;
  s.showLabel = label;
  return s;
}

ChartPresentation chart(BaseGraphType base, XAxisType xAxisType, bool showLegend, std::vector<ChartSeries> s) {
  ChartPresentation p;
  p.baseGraphType = base;
  p.xAxisType = xAxisType;
  p.showLegend = showLegend;
  p.series = std::move(s);
  return p;
}

// Five bar series, one per zone metric, coloured by the zone set.
std::pair<ChartPresentation, AnalyticsQueryData> zoneChart(const QString& prefix, const std::vector<QRgb>& colors) {
  std::vector<ChartSeries> s;
  std::vector<QueryMetric> metrics;
  for (int zone = 1; zone <= 5; ++zone) {
    // One key per zone joins the metric and its bar. For zone 1 with the prefix
    // "training.hr_zone_" this gives the metric "training.hr_zone_1", the first colour and
    // position 0; zone 5 gets the fifth colour and position 4.
    const QString key = newId();
    metrics.push_back(metric(key, prefix + QString::number(zone), CalculationType::sum));
    s.push_back(series(key, GraphType::bar, colors[static_cast<std::size_t>(zone - 1)], zone - 1));
  }
  return {chart(BaseGraphType::stackedBar, XAxisType::week, true, std::move(s)), query(std::move(metrics))};
}

// Opaque colours in zone order. zoneChart reads indexes 0 to 4 without a bounds check, so each
// palette needs at least five entries.
const std::vector<QRgb> kHeartRateZoneColors = {0xFFACD994, 0xFF7CBD65, 0xFFFFD23F, 0xFFF3A738, 0xFFFF6B35};
// The cycling power chart also picks entries 1 and 3 from this list, so reordering it recolours
// that chart as well.
const std::vector<QRgb> kPaceAndPowerZoneColors = {0xFF98C1D9, 0xFF3D5A80, 0xFF293241, 0xFFEE6C4D, 0xFFE0FBFC};

SessionMapPresentation mapPresentation() { return SessionMapPresentation{}; }

// Names only the source; widget() adds the filters and the time range that narrow it down.
EntitySelectionData trainingSessions() {
  EntitySelectionData d;
  d.source = QStringLiteral("trainingSessions");
  return d;
}

// A training table ordered by the stored start-time key, newest first.
TablePresentation trainingTable(std::vector<QString> columns) {
  TablePresentation t;
  t.columns = std::move(columns);
  // Together with the descending order below, this keeps the five latest sessions that pass the
  // widget's filters.
  t.maxItems = 5;
  t.orderBy = QStringLiteral("training.start_time");
  t.orderType = OrderType::descending;
  t.showTags = true;
  return t;
}

// The target is a bare number, so it has to be in the same unit as the metric the widget sums.
ProgressBarPresentation goal(double target) {
  ProgressBarPresentation p;
  p.target = target;
  return p;
}

StatCardPresentation statCard(CalculationType calculation, CalculationTimeType time) {
  StatCardPresentation p;
  p.calculationType = calculation;
  p.timeType = time;
  return p;
}

// Builds the running dashboard. Its training widgets share one set of conditions, while the
// recovery chart filters on the recovery integration alone. Places are fixed by hand: in the left
// column the map covers rows 0 to 3, the table starts at 4 and is 3 high, and the heart rate zones
// follow at 7, so changing one height means moving what lies below it.
std::vector<VadavuvWidgetSpecV2> running(const l10n::AppLocalizations& t, const QString& training,
                                         const QString& recovery) {
  // Both spellings of the type are listed so that sessions stored under either one are covered.
  const Conditions run{{{QStringLiteral("training.type"), {QStringLiteral("run"), QStringLiteral("running")}},
                        {QStringLiteral("integration"), premadeTrainingIntegrations(training)}}};
  const Conditions recoveryOnly{{{QStringLiteral("integration"), {recovery}}}};
  std::vector<VadavuvWidgetSpecV2> out;
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetRecentRunsMap), mapPresentation(), trainingSessions(), run, Q::pastRolling28Days,
                       Q::pastRolling28Days, {0, 0, 4, 4}));
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetRecentRuns),
                       trainingTable({QStringLiteral("training.distance"), QStringLiteral("training.duration"),
                                      QStringLiteral("training.pace_average"), QStringLiteral("training.hr_average"),
                                      QStringLiteral("training.hr_max")}),
                       query({}, QStringLiteral("training")), run, Q::currentCalendarYear, Q::currentCalendarYear,
                       {0, 4, 4, 3}));
  {
    const QString distance = newId();
    const QString load = newId();
    auto presentation = chart(BaseGraphType::basic, XAxisType::date, false,
                              {series(distance, GraphType::bar, 0xFF98C1D9, 0, true),
                               series(load, GraphType::line, 0xFF3D5A80, 1)});
    // Index 1 is the load because it comes second in the list above; swapping the two would move
    // the distance to the right axis. Separate axes let two quantities of different scale share
    // one chart.
    presentation.series[1].yAxisSide = YAxisSide::right;
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetWeeklyRunningDistanceAndLoad), presentation,
                         query({metric(distance, QStringLiteral("training.distance"), CalculationType::sum),
                                metric(load, kSessionLoad, CalculationType::sum)}),
                         run, Q::currentCalendarYear, Q::currentCalendarYear, {4, 0, 4, 3}));
  }
  {
    const QString key = newId();
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetRunningEfficiencyTrend),
                         chart(BaseGraphType::basic, XAxisType::week, false,
                               {series(key, GraphType::line, 0xFF2A9D8F, 0, true)}),
                         query({metric(key, QStringLiteral("training.hr_pace_factor"), CalculationType::average)}), run,
                         Q::currentCalendarYear, Q::currentCalendarYear, {8, 0, 4, 3}));
  }
  {
    const std::vector<std::pair<QString, QRgb>> lines = {{QStringLiteral("sleep.hr_average"), 0xFFEF5350},
                                                        {QStringLiteral("sleep.hr_min"), 0xFFE53935},
                                                        {QStringLiteral("sleep.hrv_average"), 0xFFF44336},
                                                        {QStringLiteral("sleep.hrv_min"), 0xFFE53935}};
    std::vector<ChartSeries> s;
    std::vector<QueryMetric> metrics;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const QString key = newId();
      metrics.push_back(metric(key, lines[i].first, CalculationType::sum));
      // Even indexes are the two averages and odd ones the two minimums, so only the averages get
      // a label and an average line. A new entry in the list must keep this alternation.
      ChartSeries one = series(key, GraphType::line, lines[i].second, static_cast<qint64>(i), i % 2 == 0);
      one.showAverage = i % 2 == 0;
      s.push_back(one);
    }
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetWeeklyRecovery), chart(BaseGraphType::basic, XAxisType::date, false, s),
                         query(metrics), recoveryOnly, Q::currentCalendarYear, Q::currentCalendarYear, {4, 3, 4, 3}));
  }
  // The calendar week range is what makes this a weekly goal: the query merely sums distance over
  // whatever range it is given.
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetWeeklyRunningGoal), goal(10000.0),
                       query({metric(newId(), QStringLiteral("training.distance"), CalculationType::sum)}), run,
                       Q::currentCalendarWeek, Q::currentCalendarWeek, {4, 3, 4, 2}));
  {
    // The series and the metrics already share their keys here, so the two halves must go into the
    // same widget.
    auto [presentation, data] = zoneChart(QStringLiteral("training.hr_zone_"), kHeartRateZoneColors);
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetRunningHrZonesYear), presentation, data, run, Q::currentCalendarYear,
                         Q::currentCalendarYear, {0, 7, 4, 4}));
  }
  {
    auto [presentation, data] = zoneChart(QStringLiteral("training.pace_zone_"), kPaceAndPowerZoneColors);
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetRunningPaceDistribution), presentation, data, run, Q::currentCalendarYear,
                         Q::currentCalendarYear, {4, 7, 4, 4}));
  }
  return out;
}

// Builds the cycling dashboard from training data alone, which is why it takes no recovery
// integration.
std::vector<VadavuvWidgetSpecV2> cycling(const l10n::AppLocalizations& t, const QString& training) {
  const QString integration = QStringLiteral("integration");
  const Conditions ride{{{QStringLiteral("training.type"), {QStringLiteral("cycling"), QStringLiteral("bike")}},
                         {integration, premadeTrainingIntegrations(training)}}};
  const Conditions rideMap{{{QStringLiteral("training.type"), {QStringLiteral("bike"), QStringLiteral("cycling")}},
                            {integration, premadeTrainingIntegrations(training)}}};
  // A function rather than one stored query, so that each goal and card using it gets a metric key
  // of its own.
  const auto distanceQuery = [] {
    return query({metric(newId(), QStringLiteral("training.distance"), CalculationType::sum)});
  };
  std::vector<VadavuvWidgetSpecV2> out;
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetRecentRidesMap), mapPresentation(), trainingSessions(), rideMap,
                       Q::pastRolling28Days, Q::pastRolling28Days, {0, 0, 4, 4}));
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetRecentRides),
                       trainingTable({QStringLiteral("training.distance"), QStringLiteral("training.duration"),
                                      QStringLiteral("training.speed_average"), QStringLiteral("training.hr_average"),
                                      QStringLiteral("training.hr_max")}),
                       query({}, QStringLiteral("training")), ride, Q::pastRolling28Days, Q::pastRolling28Days,
                       {0, 4, 4, 3}));
  {
    const QString distance = newId();
    std::vector<ChartSeries> s = {series(distance, GraphType::bar, 0xFF98C1D9, 0)};
    // Here the metrics carry translated display names; without them the chart would name them by
    // their stored fields.
    std::vector<QueryMetric> metrics = {
        metric(distance, QStringLiteral("training.distance"), CalculationType::sum, t.text(l10n::HomeText::premadeMetricNameDistance))};
    {
      const QString load = newId();
      ChartSeries loadSeries = series(load, GraphType::smoothLine, 0xFFFFAB40, 1);
      // The load gets its own axis on the right, so its scale does not flatten the distance bars
      // or get flattened by them.
      loadSeries.yAxisSide = YAxisSide::right;
      s.push_back(loadSeries);
      metrics.push_back(metric(load, kSessionLoad, CalculationType::sum, t.text(l10n::HomeText::premadeMetricNameLoad)));
    }
    auto presentation = chart(BaseGraphType::basic, XAxisType::week, false, std::move(s));
    presentation.xAxis = QStringLiteral("training.start_time");
    // The one widget whose two ranges differ: its query covers the calendar year, while the widget
    // itself is set to the past 28 days. Everywhere else both arguments are the same.
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetWeeklyCyclingDistanceWithExerciseLoad), presentation, query(metrics), ride,
                         Q::currentCalendarYear, Q::pastRolling28Days, {4, 0, 4, 3}));
  }
  {
    const QString key = newId();
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetCyclingEfficiencyTrend),
                         chart(BaseGraphType::basic, XAxisType::week, false,
                               {series(key, GraphType::line, 0xFF457B9D, 0, true)}),
                         query({metric(key, QStringLiteral("training.hr_power_factor"), CalculationType::average,
                                       t.text(l10n::HomeText::premadeMetricNameHrPowerFactor))}),
                         ride, Q::currentCalendarYear, Q::currentCalendarYear, {8, 0, 4, 3}));
  }
  // The month's goal beside the week's below: its title says which it sums.
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetMonthlyCyclingGoal), goal(100000.0), distanceQuery(), ride,
                       Q::currentCalendarMonth, Q::currentCalendarMonth, {4, 3, 4, 2}));
  // This card and the next one each take half of a four-wide column: x 4 and x 6, both 2 wide.
  // They sum the same distance, and the range decides whether it covers the month or the year.
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetTotalCyclingDistanceThisMonth),
                       statCard(CalculationType::sum, CalculationTimeType::monthly), distanceQuery(), ride,
                       Q::currentCalendarMonth, Q::currentCalendarMonth, {4, 5, 2, 2}));
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetTotalCyclingDistanceThisYear),
                       statCard(CalculationType::sum, CalculationTimeType::daily), distanceQuery(), ride,
                       Q::currentCalendarYear, Q::currentCalendarYear, {6, 5, 2, 2}));
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetWeeklyCyclingGoal), goal(100000.0), distanceQuery(), ride,
                       Q::currentCalendarWeek, Q::currentCalendarWeek, {4, 3, 4, 2}));
  {
    auto [presentation, data] = zoneChart(QStringLiteral("training.hr_zone_"), kHeartRateZoneColors);
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetCyclingHrZonesYear), presentation, data, ride, Q::currentCalendarYear,
                         Q::currentCalendarYear, {0, 7, 4, 4}));
  }
  {
    // The catalogue has no power-zone durations: the weekly average and best average power of
    // the rides stand in for the distribution.
    const QString average = newId();
    // Each key is used once in the series and once in the query. The bars take the average of the
    // rides' average power and the line takes the highest maximum, so the two metrics need
    // different calculations.
    const QString best = newId();
    auto presentation = chart(BaseGraphType::basic, XAxisType::week, true,
                              {series(average, GraphType::bar, kPaceAndPowerZoneColors[1], 0),
                               series(best, GraphType::line, kPaceAndPowerZoneColors[3], 1)});
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetCyclingPowerDistribution), presentation,
                         query({metric(average, QStringLiteral("training.power_average"), CalculationType::average),
                                metric(best, QStringLiteral("training.power_max"), CalculationType::max)}),
                         ride, Q::currentCalendarYear, Q::currentCalendarYear, {4, 7, 4, 4}));
  }
  return out;
}

// Builds the sleep dashboard in two columns that both end at row 7: 3 plus 4 high on the left, 4
// plus 3 high on the right.
std::vector<VadavuvWidgetSpecV2> sleep(const l10n::AppLocalizations& t, const QString& recovery) {
  const Conditions recoveryOnly{{{QStringLiteral("integration"), {recovery}}}};
  std::vector<VadavuvWidgetSpecV2> out;
  {
    const QString key = newId();
    auto presentation = chart(BaseGraphType::basic, XAxisType::date, true,
                              {series(key, GraphType::bar, 0xFF5C6BC0, 0)});
    // Names the date field for the axis explicitly, so nights are placed by their calendar date.
    presentation.xAxis = QStringLiteral("sleep.calendar_date");
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetSleepDuration), presentation,
                         query({metric(key, QStringLiteral("sleep.duration"), CalculationType::sum)}), recoveryOnly,
                         Q::pastRolling28Days, Q::pastRolling28Days, {0, 0, 4, 3}));
  }
  {
    // Filled in by hand because trainingTable fixes the order to the training start time and stops
    // at five rows; this one orders by the sleep date and keeps seven.
    TablePresentation table;
    table.columns = {QStringLiteral("sleep.calendar_date"), QStringLiteral("sleep.duration"),
                     QStringLiteral("sleep.sleep_score"), QStringLiteral("sleep.hr_average"),
                     QStringLiteral("sleep.hrv_average")};
    table.maxItems = 7;
    table.orderBy = QStringLiteral("sleep.calendar_date");
    table.orderType = OrderType::descending;
    table.showTags = true;
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetRecentSleep), table, query({}, QStringLiteral("sleep")), recoveryOnly,
                         Q::pastRolling28Days, Q::pastRolling28Days, {0, 3, 4, 4}));
  }
  {
    ProgressCalendarPresentation calendar;
    calendar.target = 75.0;
    // Makes 75 a lower bound: a day counts by its average score lying above the target, not below
    // it.
    calendar.limitType = LimitType::moreThan;
    calendar.calculationType = CalculationType::average;
    // The empty Conditions adds no filters at either level, so the calendar takes sleep scores
    // whichever recovery integration is chosen.
    out.push_back(widget(t.text(l10n::HomeText::premadeWidgetSleepQualityCalendar), calendar,
                         query({metric(newId(), QStringLiteral("sleep.sleep_score"), CalculationType::average)}),
                         Conditions{}, Q::pastRolling28Days, Q::pastRolling28Days, {4, 0, 4, 4}));
  }
  // The average is asked for both in the card and in its metric; keep the two in step when
  // changing what the card shows.
  out.push_back(widget(t.text(l10n::HomeText::premadeWidgetAverageSleepScore), statCard(CalculationType::average, CalculationTimeType::daily),
                       query({metric(newId(), QStringLiteral("sleep.sleep_score"), CalculationType::average)}),
                       recoveryOnly, Q::pastRolling28Days, Q::pastRolling28Days, {4, 4, 4, 3}));
  return out;
}

}  // namespace

// Looks up a single text with the same English fallback, so a null pointer is fine here too.
QString textOf(const l10n::AppLocalizations* texts, l10n::TextKey key) { return textsOf(texts).text(key); }

std::vector<PremadeDashboard> getPremadeDashboards(const l10n::AppLocalizations* texts,
                                                   const QString& trainingIntegration,
                                                   const QString& recoveryIntegration) {
  // Resolved once, so all three dashboards use the same language. Every call builds them anew with
  // fresh widget, filter and metric ids, so the results of two calls share none.
  const auto& t = textsOf(texts);
  return {
      {QString::fromLatin1(kPremadeRunning), running(t, trainingIntegration, recoveryIntegration)},
      {QString::fromLatin1(kPremadeCycling), cycling(t, trainingIntegration)},
      {QString::fromLatin1(kPremadeSleep), sleep(t, recoveryIntegration)},
  };
}

// Compares the id exactly, including case. An id that matches no template is returned as it is, so
// the caller gets that text back rather than an error.
QString premadeTemplateDisplayName(const QString& templateId, const l10n::AppLocalizations* texts) {
  if (templateId == QLatin1String(kPremadeRunning)) return textOf(texts, l10n::HomeText::premadeRunningDashboard);
  if (templateId == QLatin1String(kPremadeCycling)) return textOf(texts, l10n::HomeText::premadeCyclingDashboard);
  if (templateId == QLatin1String(kPremadeSleep)) return textOf(texts, l10n::HomeText::premadeSleepDashboard);
  return templateId;
}

}  // namespace vadavuv::dashboard
