/*
 * Feeds small hand-made rows into a graph widget and reads the result back from the chart it
 * built: trackball values, legend text, bar colours, axis bounds, ticks and labels. The usual path
 * is a variable plus its rows in an entry, a configuration, then setGraph, which the tests call
 * again after each change of data or settings. Ticks and tick labels belong to the plot and are
 * read after a replot. Three tests also check a step rule directly by table, since the effect on a
 * drawn axis depends on fonts and sizes. The language set for the label test is shared state and
 * is cleared when its loops end.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/utils/formatters.h"

#include "common_components/graph/basic_graph_widget.h"
#include "core/query_row.h"
#include "l10n/app_localizations.h"
#include "utils/date_time.h"
#include "utils/date_time_range.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>

namespace vadavuv::ui::components {
namespace {

using ui::GraphType;

// Rows made with this lie at 09:00, while trackedAt points at midnight, so a tracked value also
// shows that the graph matches by day and not by exact time.
QDateTime day(int d) { return QDateTime(QDate(2024, 3, d), QTime(9, 0)); }

// The type is left at its default; a test that needs a certain kind of graph sets it afterwards.
ui::VadavuvVariable child(const QString& key, const QString& metric, qint64 position) {
  ui::VadavuvVariable v;
  v.key = key;
  v.metric = metric;
  v.position = position;
  return v;
}

// Raw rows of two children keyed "a" and "b" over three days.
std::vector<Json> rawRows() {
  // Day 2 holds a = 1 and b = 3, the pair most trackball checks read: their total of 4 makes the
  // shares 25 and 75 percent.
  std::vector<Json> rows;
  const double a[] = {2, 1, 4};
  const double b[] = {3, 3, 0};
  for (int i = 0; i < 3; ++i) {
    rows.push_back(Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(day(i + 1)))}, {"a", a[i]}, {"b", b[i]}});
  }
  return rows;
}

// Moves the chart's trackball to midnight of the given March day and returns what it shows, by
// series name. The map is empty when the trackball shows nothing, and two values with the same
// name would collapse into one, so tests that count entries rely on distinct names.
std::map<QString, double> trackedAt(BasicGraphWidget& graph, int d) {
  graph.chart()->showTrackballAt(static_cast<double>(QDateTime(QDate(2024, 3, d), QTime(0, 0)).toMSecsSinceEpoch()));
  std::map<QString, double> out;
  const auto info = graph.chart()->trackballInfo();
  if (!info) return out;
  for (const auto& v : info->values) out[v.name] = v.y;
  return out;
}

TEST(BasicGraphWidget, CompositesStackAndBandWhileTheTrackballReadsEachChildsOwnValue) {
  struct Case {
    GraphType type;
    std::map<QString, double> onDay2;
  };
  // Stacking must not leak into the reading: b is drawn on top of a and would end at 4, yet it has
  // to read 3. Only the 100 percent type changes the numbers, to 1 / 4 = 25 and 3 / 4 = 75.
  const std::vector<Case> cases = {
      {GraphType::stackedBar, {{"x.a", 1}, {"x.b", 3}}},
      {GraphType::stackedArea, {{"x.a", 1}, {"x.b", 3}}},
      {GraphType::stackedBar100, {{"x.a", 25}, {"x.b", 75}}},
      {GraphType::range, {{"x.a", 1}, {"x.b", 3}}},
  };
  for (const auto& c : cases) {
    ui::VadavuvVariable composite;
    composite.key = "stack";
    composite.type = c.type;
    // The children's keys name the columns of the raw rows, while their metrics are the names the
    // trackball reports.
    composite.children = {child("a", "x.a", 0), child("b", "x.b", 1)};
    ui::VadavuvVariableWithData entry;
    entry.variable = composite;
    entry.data = rawRows();
    BasicGraphWidget graph;
    graph.resize(600, 300);
    ui::GraphConfiguration config;
    config.metrics = {composite};
    graph.setGraph(config, {entry});
    EXPECT_EQ(trackedAt(graph, 2), c.onDay2) << static_cast<int>(c.type);
    // An unnamed child reads by its metric's name.
    EXPECT_TRUE(graph.legendText().contains(ui::metricDisplayName("x.a"))) << static_cast<int>(c.type);
  }
}

// A series whose name only repeats its metric's key (as the pre-made zone and power charts store
// them) reads by the metric's name in the legend, never by the key.
TEST(BasicGraphWidget, ASeriesNamedByItsKeyReadsByItsMetricsNameInTheLegend) {
  for (const QString& metric : {QStringLiteral("training.hr_zone_1"), QStringLiteral("training.power_average")}) {
    SCOPED_TRACE(metric.toStdString());
    ui::VadavuvVariable v = child("a", metric, 0);
    // The name is set to the metric's key on purpose; left empty, the series would not exercise
    // the case of a name that merely repeats the key.
    v.name = metric;
    v.type = GraphType::bar;
    ui::VadavuvVariableWithData entry;
    entry.variable = v;
    entry.data = rawRows();
    BasicGraphWidget graph;
    graph.resize(600, 300);
    ui::GraphConfiguration config;
    config.metrics = {v};
    config.showLegend = true;
    graph.setGraph(config, {entry});
    EXPECT_TRUE(graph.legendText().contains(ui::metricDisplayName(metric))) << graph.legendText().toStdString();
    // Checked as well as the line above, because a legend that showed both the display name and
    // the key would pass the first check.
    EXPECT_FALSE(graph.legendText().contains(metric)) << graph.legendText().toStdString();
  }
}

TEST(BasicGraphWidget, SmoothLinesTrendsAndLimitColours) {
  auto v = child("a", "x.a", 0);
  v.type = GraphType::bar;
  v.color = 0xFF2196F3;
  v.showLinearTrend = true;
  v.showMovingAverage = true;
  // The limit of 2.5 lies between the values 2, 1 and 4, so only the third bar may take the
  // limit's colour.
  v.limits = {ui::GraphLimit{"l", 2.5, 0xFFF44336, ui::LimitType::moreThan}};
  v.calculationType = ui::CalculationType::sum;
  std::vector<Json> rows;
  for (Json r : rawRows()) {
    // Copies each value to the metric's key, so a row can be read by the series key "a" as well as
    // by "x.a".
    r["x.a"] = r["a"];
    rows.push_back(r);
  }
  ui::VadavuvVariableWithData entry;
  entry.variable = v;
  entry.data = rows;
  BasicGraphWidget graph;
  graph.resize(600, 300);
  ui::GraphConfiguration config;
  graph.setGraph(config, {entry});
  auto* chart = graph.chart();
  ASSERT_EQ(chart->seriesCount(), 3);  // bars, trend, moving average
  // The first value, 2, is below 2.5, so the bar keeps the series' own colour.
  EXPECT_EQ(chart->barColor(0, 0), QColor::fromRgba(0xFF2196F3));
  EXPECT_EQ(chart->barColor(0, 2), QColor::fromRgba(0xFFF44336));  // 4 is beyond the limit
  EXPECT_EQ(trackedAt(graph, 3).size(), 1u);  // the overlays stay out of the trackball

  // The same widget is given new data, and the chart pointer taken earlier stays in use, so
  // setGraph has to refill the existing chart and drop the three old series.
  v.type = GraphType::smoothLine;
  v.showLinearTrend = v.showMovingAverage = false;
  entry.variable = v;
  graph.setGraph(config, {entry});
  ASSERT_EQ(chart->seriesCount(), 2);  // the curve and the values it passes through
  // Three values go in; a curve drawn with no more than three points would be a plain broken line.
  EXPECT_GT(chart->drawnPointCount(0), 3u);
  // The smooth line takes two chart series but may give only one reading, and that reading is the
  // measured 1 of day 2, not a point of the curve between days.
  EXPECT_EQ(trackedAt(graph, 2), (std::map<QString, double>{{"x.a", 1}}));
}

TEST(BasicGraphWidget, TopSeriesGetATopAxisAndRotatedLabelsFollowTheAxisType) {
  auto bottom = child("a", "x.a", 0);
  bottom.calculationType = ui::CalculationType::sum;
  bottom.showAverage = true;
  auto top = child("b", "x.b", 1);
  top.calculationType = ui::CalculationType::sum;
  top.xAxisSide = ui::XAxisSide::top;
  std::vector<Json> rows;
  for (Json r : rawRows()) {
    r["x.a"] = r["a"];
    r["x.b"] = r["b"];
    rows.push_back(r);
  }
  std::vector<ui::VadavuvVariableWithData> entries(2);
  entries[0].variable = bottom;
  entries[0].data = rows;
  entries[1].variable = top;
  entries[1].data = rows;
  BasicGraphWidget graph;
  graph.resize(600, 300);
  // The first pass leaves out the top series, which shows that the second axis appears only with a
  // series that asks for it.
  ui::GraphConfiguration config;
  config.metrics = {bottom};
  graph.setGraph(config, {entries[0]});
  EXPECT_FALSE(graph.chart()->hasTopXAxis());

  config.metrics = {bottom, top};
  graph.setRotateXAxisLabels(true);
  graph.setGraph(config, entries);
  auto* chart = graph.chart();
  EXPECT_TRUE(chart->hasTopXAxis());
  // Collected by name, so the check holds whatever order the series are in and whatever else the
  // average adds to the chart.
  std::map<QString, ui::ChartXAxisSide> sides;
  for (int i = 0; i < chart->seriesCount(); ++i) sides[chart->seriesSpec(i).name] = chart->seriesSpec(i).xAxis;
  EXPECT_EQ(sides["x.a"], ui::ChartXAxisSide::bottom);
  EXPECT_EQ(sides["x.b"], ui::ChartXAxisSide::top);
  EXPECT_DOUBLE_EQ(chart->plot()->xAxis->tickLabelRotation(), 45.0);  // a date axis

  // Rotation is still switched on here; the week axis alone is what brings the labels back to
  // level.
  config.xAxisType = ui::XAxisType::week;
  graph.setGraph(config, entries);
  EXPECT_DOUBLE_EQ(chart->plot()->xAxis->tickLabelRotation(), 0.0);
  // The other half of the rule: a date axis with rotation switched off stays level too, so both
  // the flag and the axis type count.
  graph.setRotateXAxisLabels(false);
  config.xAxisType = ui::XAxisType::date;
  graph.setGraph(config, entries);
  EXPECT_DOUBLE_EQ(chart->plot()->xAxis->tickLabelRotation(), 0.0);
}

// Category labels stand between their tick marks; month and week axes span the shown range's
// whole months and weeks (a week axis stepping 7 days from its Monday), with comparison the data.
TEST(BasicGraphWidget, CategoryLabelsBetweenTicksAndMonthAndWeekAxesOverWholePeriods) {
  auto a = child("a", "x.a", 0);
  a.calculationType = ui::CalculationType::sum;
  std::vector<Json> categoryRows{Json{{"category", "run"}, {"x.a", 3}}, Json{{"category", "ride"}, {"x.a", 5}}};
  std::vector<ui::VadavuvVariableWithData> entries(1);
  entries[0].variable = a;
  entries[0].data = categoryRows;
  BasicGraphWidget graph;
  graph.resize(600, 300);
  ui::GraphConfiguration config;
  config.metrics = {a};
  config.xAxisType = ui::XAxisType::category;
  config.xAxis = QStringLiteral("category");
  graph.setGraph(config, entries);
  EXPECT_TRUE(graph.chart()->xLabelsBetweenTicks());

  std::vector<Json> rows;
  for (Json r : rawRows()) {
    r["x.a"] = r["a"];
    rows.push_back(r);
  }
  entries[0].data = rows;
  // The range runs from a Wednesday to a Wednesday and starts and ends inside a month, so neither
  // end is already on a week or month boundary. The rows date from March 2024, two years earlier,
  // so the bounds checked below can only come from the range.
  const DateTimeRange range{QDateTime(QDate(2026, 3, 11), QTime(0, 0)), QDateTime(QDate(2026, 4, 15), QTime(0, 0))};
  const double ms = 86400000.0;
  config.xAxisType = ui::XAxisType::month;
  graph.setGraph(config, entries, range);
  EXPECT_FALSE(graph.chart()->xLabelsBetweenTicks());
  auto bounds = graph.chart()->xBounds();
  ASSERT_TRUE(bounds);
  // Half a month's bar of room before the 1st, so the first bar is whole.
  EXPECT_NEAR(bounds->first, QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toMSecsSinceEpoch() - 0.5 * 30 * ms, 1.0);
  // The upper bound is midnight at the start of 30 April, the last day of the month that 15 April
  // falls in.
  EXPECT_DOUBLE_EQ(bounds->second, double(QDateTime(QDate(2026, 4, 30), QTime(0, 0)).toMSecsSinceEpoch()));

  config.xAxisType = ui::XAxisType::week;
  graph.setGraph(config, entries, range);
  bounds = graph.chart()->xBounds();
  ASSERT_TRUE(bounds);
  // 11 March 2026 belongs to the week of Monday 9 March; half a week of 3.5 days before that gives
  // noon on 5 March. The tolerance is one millisecond.
  EXPECT_NEAR(bounds->first, QDateTime(QDate(2026, 3, 9), QTime(0, 0)).toMSecsSinceEpoch() - 0.5 * 7 * ms, 1.0);
  // 19 April is the Sunday that closes the week of 15 April.
  EXPECT_DOUBLE_EQ(bounds->second, double(QDateTime(QDate(2026, 4, 19), QTime(0, 0)).toMSecsSinceEpoch()));

  // Only the comparison flag changes, with the same range still passed in, so the missing bounds
  // are due to the flag.
  config.periodOverPeriodComparison = true;
  graph.setGraph(config, entries, range);
  EXPECT_FALSE(graph.chart()->xBounds()) << "comparison leaves the week axis to the data";
}

TEST(BasicGraphWidget, ADurationAxisStepsInWholeClockUnits) {
  auto nights = child("d", "sleep.duration", 0);
  nights.calculationType = ui::CalculationType::sum;
  std::vector<Json> rows;
  // In clock terms 07:30:00, 07:52:00 and 07:15:00, long enough for steps of whole hours.
  const double seconds[] = {27000, 28320, 26100};
  for (int i = 0; i < 3; ++i) {
    rows.push_back(Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(day(i + 1)))}, {"sleep.duration", seconds[i]}});
  }
  std::vector<ui::VadavuvVariableWithData> entries(1);
  entries[0].variable = nights;
  entries[0].data = rows;
  BasicGraphWidget graph;
  graph.resize(600, 300);
  ui::GraphConfiguration config;
  config.metrics = {nights};
  config.startYAxisFromZero = true;
  graph.setGraph(config, entries);
  // QCustomPlot works out its ticks while replotting, so the tick vector is only current after
  // this call.
  graph.chart()->plot()->replot();
  const QVector<double> ticks = graph.chart()->plot()->yAxis->tickVector();
  ASSERT_GE(ticks.size(), 3);
  for (double t : ticks) EXPECT_DOUBLE_EQ(std::fmod(t, 3600.0), 0.0) << t;  // 02:00:00, not 01:23:20
  // The axis starts at zero, so the second label also tells the step: two hours. value(1) gives an
  // empty string rather than failing if there were no second label.
  EXPECT_EQ(graph.chart()->plot()->yAxis->tickVectorLabels().value(1), QStringLiteral("02:00:00"));

  // Other values keep the plain automatic steps; the step rule itself by table.
  struct Case {
    double automatic;
    double clock;
  };
  // The automatic step goes up to a clock unit in each row, never down, so the axis does not gain
  // ticks: 5000 s becomes 7200 s (2 hours), 20000 s becomes 21600 s (6 hours) and 100000 s becomes
  // 172800 s (2 days).
  for (const Case& c : {Case{0.4, 1}, Case{4, 5}, Case{20, 30}, Case{50, 60}, Case{250, 300}, Case{5000, 7200},
                        Case{20000, 21600}, Case{100000, 172800}}) {
    EXPECT_DOUBLE_EQ(ui::clockTickStep(c.automatic), c.clock) << c.automatic;
  }
}

// A graph of zero metres (a range of 0 to 1) labels its axis "0 m", "1 m", not "0 m, 0 m, 1 m, 1 m":
// the automatic step widens until the rounded labels differ.
TEST(BasicGraphWidget, RoundedAxisLabelsDoNotRepeat) {
  auto distance = child("d", "training.distance", 0);
  distance.calculationType = ui::CalculationType::sum;
  std::vector<Json> rows;
  for (int i = 0; i < 3; ++i)
    rows.push_back(Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(day(i + 1)))}, {"training.distance", 0.0}});
  std::vector<ui::VadavuvVariableWithData> entries(1);
  entries[0].variable = distance;
  entries[0].data = rows;
  BasicGraphWidget graph;
  graph.resize(600, 300);
  ui::GraphConfiguration config;
  config.metrics = {distance};
  config.startYAxisFromZero = true;
  graph.setGraph(config, entries);
  graph.chart()->plot()->replot();
  const QVector<QString> labels = graph.chart()->plot()->yAxis->tickVectorLabels();
  ASSERT_GE(labels.size(), 2);
  // Comparing neighbours is enough, because values rise along the axis and equal rounded labels
  // therefore stand side by side.
  for (int i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << labels.toList().join(", ").toStdString();

  // The rule by table: whole-number labels widen 0.2 to 1 within a span of 1, leave a step whose
  // labels already differ, and never pass the span.
  const auto whole = [](double v) { return QString::number(std::lround(v)); };
  struct Case {
    double step, from, span, widened;
  };
  // A step of 0.5 from 0 gives 0, 0.5, 1, which round to 0, 1, 1, so it widens to 1. A step of
  // 0.25 from 10 gives 10 twice and widens likewise. Over a span of 0.4 every label rounds to 0,
  // but no step that would tell them apart fits in the span, so 0.2 stays.
  for (const Case& c : {Case{0.2, 0, 1, 1}, Case{0.5, 0, 3, 1}, Case{2, 0, 10, 2}, Case{0.2, 0, 0.4, 0.2},
                        Case{0.25, 10, 2, 1}}) {
    EXPECT_DOUBLE_EQ(ui::distinctLabelStep(c.step, c.from, c.span, whole), c.widened) << c.step << " over " << c.span;
  }
  EXPECT_DOUBLE_EQ(ui::distinctLabelStep(0.2, 0, 1, {}), 0.2) << "without a formatter the step stays";
}

// A narrow tile's date axis names fewer days rather than running its labels together ("helmi
// 02huhti 01"): neighbouring labels stand apart at every width, in both languages, on day and
// week axes alike.
TEST(BasicGraphWidget, DateLabelsStandApartOnNarrowCharts) {
  auto distance = child("d", "training.distance", 0);
  distance.calculationType = ui::CalculationType::sum;
  std::vector<Json> rows;
  // 67 rows, three days apart, from 5 January to 22 July 2026: enough months for a narrow chart to
  // have to leave days out.
  for (int i = 0; i < 200; i += 3) {
    const QDateTime at(QDate(2026, 1, 5).addDays(i), QTime(9, 0));
    // The same moment is stored under both "date" and "week", so one set of rows serves both axis
    // types.
    rows.push_back(Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(at))}, {"week", core::dateTimeValue(DateTime::fromQDateTime(at))},
                        {"training.distance", 1000.0 * i}});
  }
  std::vector<ui::VadavuvVariableWithData> entries(1);
  entries[0].variable = distance;
  entries[0].data = rows;
  for (const char* language : {"en", "fi"}) {
    l10n::AppLocalizations::setCurrentLocale(language);
    for (const ui::XAxisType axis : {ui::XAxisType::date, ui::XAxisType::week}) {
      for (const int width : {220, 320, 480, 860}) {
        BasicGraphWidget graph;
        graph.resize(width, 260);
        ui::GraphConfiguration config;
        config.metrics = {distance};
        config.xAxisType = axis;
        graph.setGraph(config, entries);
        graph.show();
        // Lets the pending show and layout work finish first, since the pixel positions compared
        // below depend on the chart's final size.
        QCoreApplication::processEvents();
        graph.chart()->plot()->replot();
        QCPAxis* x = graph.chart()->plot()->xAxis;
        const QFontMetricsF metrics(x->tickLabelFont());
        const QVector<double> ticks = x->tickVector();
        const QVector<QString> labels = x->tickVectorLabels();
        ASSERT_EQ(ticks.size(), labels.size());
        // Without at least two ticks the loop below would compare nothing and the test would pass
        // on an empty axis.
        ASSERT_GE(ticks.size(), 2) << language << " " << width;
        for (int i = 1; i < ticks.size(); ++i) {
          const double apart = x->coordToPixel(ticks[i]) - x->coordToPixel(ticks[i - 1]);
          // Each label is centred on its tick, so half of each reaches into the space between two
          // ticks: labels of 40 and 60 px need ticks at least 50 px apart.
          const double needed = (metrics.horizontalAdvance(labels[i]) + metrics.horizontalAdvance(labels[i - 1])) / 2.0;
          EXPECT_GE(apart, needed) << language << " at " << width << " px (" << apart << " of " << x->axisRect()->width() << " px): \"" << labels[i - 1].toStdString() << "\" runs into \""
                                   << labels[i].toStdString() << "\"";
        }
      }
    }
  }
  // The current locale is shared by the whole process, so it is reset before other tests read any
  // localized text.
  l10n::AppLocalizations::clearCurrent();

  // The rule by table: a step grows until a label of 50 px and the gap fit it.
  const auto fifty = [](double) { return 50.0; };
  struct Case {
    double step, span, pixels;
    bool whole;
    double fitted;
  };
  // At 500 px a step of 10 over 100 is 50 px wide, which leaves no gap beside a 50 px label, so it
  // grows to 20. With the whole flag a step of 7 doubles to 14, 28 and 56, staying on whole weeks:
  // at 300 px, 14 gives 60 px, still too tight, and 28 gives 120. In the last row not even the
  // full span fits a label, and the step stops at that span, 100.
  for (const Case& c : {Case{10, 100, 1000, false, 10}, Case{10, 100, 500, false, 20}, Case{10, 100, 200, false, 50},
                        Case{7, 70, 600, true, 14}, Case{7, 70, 300, true, 28}, Case{7, 70, 120, true, 56}, Case{10, 100, 20, false, 100}}) {
    EXPECT_DOUBLE_EQ(ui::fittingLabelStep(c.step, 0, c.span, c.pixels, c.whole, fifty), c.fitted)
        << c.step << " over " << c.span << " at " << c.pixels << " px";
  }
}

// A day axis over twenty years names the years its short pattern ("MMM dd") leaves out; one
// over a month keeps the short pattern.
TEST(BasicGraphWidget, ADayAxisOverYearsNamesTheYears) {
  auto distance = child("d", "training.distance", 0);
  distance.calculationType = ui::CalculationType::sum;
  // The number doubles as a switch: 20 makes one row each 1 June from 2005 to 2025, and 0 makes
  // four rows on the first days of March 2024.
  for (const int years : {20, 0}) {
    std::vector<Json> rows;
    for (int i = 0; i <= std::max(years, 3); ++i) {
      const QDateTime at = years ? QDateTime(QDate(2005 + i, 6, 1), QTime(9, 0)) : day(i + 1);
      rows.push_back(Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(at))}, {"training.distance", 1000.0 * i}});
    }
    std::vector<ui::VadavuvVariableWithData> entries(1);
    entries[0].variable = distance;
    entries[0].data = rows;
    BasicGraphWidget graph;
    graph.resize(800, 300);
    ui::GraphConfiguration config;
    config.metrics = {distance};
    config.xAxisType = ui::XAxisType::date;
    graph.setGraph(config, entries);
    graph.chart()->plot()->replot();
    const QVector<QString> labels = graph.chart()->plot()->xAxis->tickVectorLabels();
    ASSERT_GE(labels.size(), 2) << years;
    // Matches a year from 1900 to 2099 standing as a word of its own, so a day number such as "02"
    // does not count as a year.
    static const QRegularExpression year(QStringLiteral("\\b(19|20)\\d\\d\\b"));
    // Blank labels are passed over, since a tick without text has no year to name.
    for (const QString& label : labels)
      if (!label.isEmpty()) {
        // Works both ways: over twenty years each label must hold a year, and over a few days none
        // may.
        EXPECT_EQ(year.match(label).hasMatch(), years > 0) << years << " years: " << label.toStdString();
      }
  }
}

}  // namespace
}  // namespace vadavuv::ui::components
