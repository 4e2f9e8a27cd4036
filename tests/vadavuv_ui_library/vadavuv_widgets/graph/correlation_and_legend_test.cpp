/*
 * Checks the pure helpers behind the correlation heatmap, the chart legend and the trackball
 * label, then the widgets built on them. The helpers are called with plain values and compared
 * with exact texts, sizes and colours. The widgets are built from small matrices or series, and
 * their child items, empty states and rendered pixels are inspected. Legend input goes through
 * series() and opts(), which fill in only the fields a test cares about.
 */
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "utils/numbers.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/correlation_heatmap_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/rich_legend_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/trackball_label.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include "support/event_driving.h"

#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {


TEST(CorrelationHeatmap, CellSizeLabelsStrengthAndTooltips) {
  // Ten cells in 200 would get at most 20 each and two in 800 up to 400, so the expected 32 and 64
  // show a lower and an upper limit. Only the 464 case lands between them.
  EXPECT_DOUBLE_EQ(correlation_heatmap::cellSize(10, 464), 40);
  EXPECT_DOUBLE_EQ(correlation_heatmap::cellSize(10, 200), 32);
  EXPECT_DOUBLE_EQ(correlation_heatmap::cellSize(2, 800), 64);

  // Sixteen characters are cut to twelve plus three dots, while fifteen stay whole, so neither
  // result is longer than fifteen.
  EXPECT_EQ(correlation_heatmap::labelOf("abcdefghijklmnop"), "abcdefghijkl...");
  EXPECT_EQ(correlation_heatmap::labelOf("abcdefghijklmno"), "abcdefghijklmno");

  struct Case {
    double v;
    const char* strength;
    const char* direction;
  };
  // The words depend on the size of the value and the direction on its sign. 0.2 is already Weak
  // while 0.1999 is not, so that bound is inclusive, and exactly 0.0 counts as negative.
  for (const auto& c : {Case{-0.65, "Strong", "negative"}, Case{0.2, "Weak", "positive"},
                        Case{0.1999, "Very weak", "positive"}, Case{0.0, "Very weak", "negative"},
                        Case{0.85, "Very strong", "positive"}, Case{-0.4, "Moderate", "negative"}}) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(correlation_heatmap::strengthOf(c.v), c.strength);
    EXPECT_TRUE(correlation_heatmap::tooltipOf("HR", "Power", c.v)
                    .endsWith(QString(c.strength) + " " + c.direction));
  }
  EXPECT_EQ(correlation_heatmap::tooltipOf("HR", "Power", 0.5), "HR vs Power\nr = 0.500\nModerate positive");
  // A metric against itself gives just its name, without r or strength, and a NaN value gives no
  // tooltip at all.
  EXPECT_EQ(correlation_heatmap::tooltipOf("HR", "HR", 1.0), "HR");
  EXPECT_TRUE(correlation_heatmap::tooltipOf("HR", "Power", kNaN).isEmpty());
}

TEST(CorrelationHeatmap, ColoursRunFromNeutralToRedAndBlue) {
  EXPECT_EQ(correlation_heatmap::colorOf(0.0, true).rgba(), 0xFF2A2A2Eu);
  EXPECT_EQ(correlation_heatmap::colorOf(0.0, false).rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(correlation_heatmap::colorOf(1.0, true).rgba(), 0xFFD94A4Au);
  EXPECT_EQ(correlation_heatmap::colorOf(-1.0, false).rgba(), 0xFF5B9BD5u);
  EXPECT_EQ(correlation_heatmap::colorOf(-3.0, true).rgba(), 0xFF4A90D9u);  // clamped
  const QColor half = correlation_heatmap::colorOf(0.5, false);
  // Halfway between white's red of 255 and the positive end's 0xD5 (213): (255 + 213 + 1) / 2 =
  // 234 in whole numbers.
  EXPECT_EQ(half.red(), (255 + 0xD5 + 1) / 2);
  // NaN gets a faint, mostly transparent colour instead of a place on the scale. The tolerance
  // absorbs the rounding of alpha to an integer inside QColor.
  EXPECT_NEAR(correlation_heatmap::colorOf(kNaN, true).alphaF(), 0.15, 0.01);
  EXPECT_NEAR(correlation_heatmap::colorOf(kNaN, false).alphaF(), 0.20, 0.01);
}

TEST(CorrelationHeatmap, DisplayShowsNothingInModeNoneAndAMissingNameGetsDashes) {
  const CorrelationMatrix m{{"HR", {{"HR", 1.0}, {"Power", 0.7}}}, {"Power", {{"HR", 0.7}, {"Power", 1.0}}}};
  CorrelationDisplayWidget none(m, {"HR", "Power"}, CorrelationMode::none);
  EXPECT_EQ(none.heatmap(), nullptr);
  EXPECT_EQ(none.maximumSize(), QSize(0, 0));

  // Cadence is among the names but has no row or column in the matrix, which is the missing name
  // the following checks rely on.
  CorrelationDisplayWidget shown(m, {"HR", "Power", "Cadence"}, CorrelationMode::heatmap);
  ASSERT_NE(shown.heatmap(), nullptr);
  EXPECT_FALSE(shown.heatmap()->isEmptyState());
  // Even the diagonal is NaN for a name the matrix lacks; it is not assumed to be 1.
  EXPECT_TRUE(std::isnan(correlation_heatmap::valueAt(m, "Cadence", "Cadence")));
  EXPECT_DOUBLE_EQ(correlation_heatmap::valueAt(m, "HR", "Power"), 0.7);
  // Painting every cell, the missing row included, does not fail.
  shown.heatmap()->resize(400, shown.heatmap()->heightForWidth(400));
  QImage image(shown.heatmap()->size(), QImage::Format_ARGB32);
  shown.heatmap()->render(&image);
  // Taken after the resize, since the point is measured from the widget's final height, 60 pixels
  // above its bottom edge.
  const auto [r, c] = shown.heatmap()->cellAt(QPoint(200, shown.heatmap()->height() - 60));
  EXPECT_GE(r, 0);
  EXPECT_GE(c, 0);

  // Either a missing matrix or a missing list of names is enough for the empty state.
  EXPECT_TRUE(CorrelationHeatmapWidget({}, {"HR"}).isEmptyState());
  EXPECT_TRUE(CorrelationHeatmapWidget(m, {}).isEmptyState());
}

// The calculation type is sum, so the rows passed in carry their values under the metric's key
// with ".sum" added, as in "x.a.sum".
VadavuvVariableWithData series(const QString& metric, const QString& name, std::vector<Json> rows) {
  VadavuvVariableWithData s;
  s.variable.metric = metric;
  s.variable.name = name;
  s.variable.calculationType = CalculationType::sum;
  s.seriesData = std::move(rows);
  return s;
}

TEST(RichLegend, EntriesSplitCompositesAndComputeMissingStatistics) {
  // The text "n/a" is skipped and not counted as zero: the average is (-3 + -1) / 2 = -2, and the
  // maximum stays -1.
  auto plain = series("x.a", "A", {Json{{"x.a.sum", -3}}, Json{{"x.a.sum", -1}}, Json{{"x.a.sum", "n/a"}}});
  // With no number in any row, maximum, average and minimum all come out as 0.
  auto none = series("x.b", "", {Json{{"x.b.sum", "text"}}});
  VadavuvVariableWithData range;
  range.variable.type = GraphType::range;
  range.variable.metric = "x.r";
  VadavuvVariable hi;
  hi.key = "hi";
  hi.metric = "x.hi";
  hi.name = "High";
  VadavuvVariable lo;
  lo.key = "lo";
  lo.metric = "x.lo";
  lo.name = "Low";
  range.variable.children = {hi, lo};
  // Rows of a composite are keyed by the children's keys, hi and lo, and not by their metrics.
  range.seriesData = {Json{{"hi", 10}, {"lo", 2}}, Json{{"hi", 14}, {"lo", 4}}};
  MetricStatistics given;
  given.max = 99;
  given.average = 50;
  given.min = 1;
  // Only the High child has ready statistics. Its 99 cannot come from the rows, where hi reaches
  // 14, so it shows which source wins; Low has to be computed.
  range.childMetricStatistics = ChildMetricStatistics{{"hi", given}};

  const auto entries = rich_legend::legendEntries({plain, none, range});
  // One entry each for the two plain series and one for each child of the range, which has no
  // entry itself. The count is asserted because the entries are indexed below.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_DOUBLE_EQ(entries[0].statistics.maxValue(), -1);  // all negative: the maximum is negative
  EXPECT_DOUBLE_EQ(entries[0].statistics.averageValue(), -2);
  for (const Json& v : {entries[1].statistics.max, entries[1].statistics.average, entries[1].statistics.min})
    EXPECT_DOUBLE_EQ(v.get<double>(), 0.0);
  EXPECT_EQ(rich_legend::legendDisplayName(entries[1].variable), "X b");  // by the metric's words
  EXPECT_EQ(entries[2].variable.name, "High");
  EXPECT_DOUBLE_EQ(entries[2].statistics.maxValue(), 99);  // from the parent's map
  EXPECT_EQ(entries[3].variable.name, "Low");
  EXPECT_DOUBLE_EQ(entries[3].statistics.maxValue(), 4);  // computed from the parent's rows
  EXPECT_DOUBLE_EQ(entries[3].statistics.averageValue(), 3);

  // The texts come in the order maximum, average, minimum, each formatted by the series' own
  // metric.
  const QStringList texts = rich_legend::legendStatTexts(entries[0]);
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], attemptToFormatVariableData("x.a", -1.0));
  EXPECT_EQ(texts[2], attemptToFormatVariableData("x.a", -3.0));
}

RichLegendWidget::Options opts(GraphLegendStyle style, bool show = false, CorrelationMode mode = CorrelationMode::none,
                               std::optional<CorrelationDisplayData> data = std::nullopt) {
  RichLegendWidget::Options o;
  o.legendStyle = style;
  o.showCorrelations = show;
  o.correlationMode = mode;
  o.correlations = std::move(data);
  return o;
}

TEST(RichLegend, ItemWidthsStylesAndCorrelations) {
  struct Case {
    double available, width;
  };
  // Below 600 an item may take the whole width; from 600 on it is limited, to 320 at 600 and 360
  // at 900. Zero, negative, infinite and NaN widths fall back to 320.
  for (const auto& c : {Case{599, 599}, Case{600, 320}, Case{900, 360}, Case{0, 320}, Case{-5, 320},
                        Case{std::numeric_limits<double>::infinity(), 320}, Case{kNaN, 320}}) {
    SCOPED_TRACE(c.available);
    EXPECT_DOUBLE_EQ(rich_legend::legendItemMaxWidth(c.available), c.width);
  }

  const auto s = series("x.a", "A", {Json{{"x.a.sum", 1}}});
  RichLegendWidget legend;
  legend.setSeries({s}, opts(GraphLegendStyle::classic));
  ASSERT_EQ(legend.items().size(), 1);
  EXPECT_EQ(legend.items()[0]->graphicsEffect(), nullptr);
  EXPECT_TRUE(legend.text().startsWith("A: max "));
  // The same legend is filled again, so a count of one also shows that setSeries replaces the
  // earlier items. Cards carry a graphics effect, which the classic style does not.
  legend.setSeries({s}, opts(GraphLegendStyle::cards));
  ASSERT_EQ(legend.items().size(), 1);
  EXPECT_NE(legend.items()[0]->graphicsEffect(), nullptr);

  CorrelationDisplayData data;
  data.correlationMatrix = {{"A", {{"A", 1.0}}}};
  data.variableColors = {{"A", QColor(Qt::red)}};
  // Showing correlations is switched on in all three calls. The display still appears only when
  // the mode is heatmap and the matrix has content, which the first two calls each break in one
  // way.
  legend.setSeries({s}, opts(GraphLegendStyle::compact, true, CorrelationMode::none, data));
  EXPECT_EQ(test::namedChild<CorrelationDisplayWidget>(&legend, QString()), nullptr);
  legend.setSeries({s}, opts(GraphLegendStyle::compact, true, CorrelationMode::heatmap, CorrelationDisplayData{}));
  EXPECT_EQ(test::namedChild<CorrelationDisplayWidget>(&legend, QString()), nullptr);  // an empty matrix
  legend.setSeries({s}, opts(GraphLegendStyle::compact, true, CorrelationMode::heatmap, data));
  ASSERT_NE(test::namedChild<CorrelationDisplayWidget>(&legend, QString()), nullptr);
  EXPECT_NE(test::namedChild<CorrelationDisplayWidget>(&legend, QString())->heatmap(), nullptr);

  legend.setSeries({}, opts(GraphLegendStyle::compact));
  EXPECT_TRUE(legend.items().isEmpty());
}

TEST(RichLegend, StatTextsFollowALiveThemeSwitch) {
  const auto s = series("x.a", "A", {Json{{"x.a.sum", 1}}});
  // Each legend is built in the dark theme: this line sets it for the first style, and the inner
  // loop ends in dark for the second. Its first pass is therefore a real switch on an existing
  // widget.
  ThemeController::instance().setDarkMode(true);
  for (const GraphLegendStyle style : {GraphLegendStyle::compactPills, GraphLegendStyle::compact}) {
    RichLegendWidget legend;
    legend.resize(600, 80);
    legend.setSeries({s}, opts(style));
    for (const bool dark : {false, true}) {
      ThemeController::instance().setDarkMode(dark);
      ASSERT_EQ(legend.items().size(), 1);
      // Items and labels are looked up again after each switch, so the test does not depend on the
      // legend keeping the same child widgets.
      const auto stats = legend.items()[0]->findChildren<QLabel*>(QStringLiteral("legendStat"));
      ASSERT_EQ(stats.size(), 3);
      // Drawn without any background over the theme's surface.
      QImage shot(stats[0]->size(), QImage::Format_ARGB32);
      // The label is drawn over the new theme's surface colour, so a text still in the old theme's
      // colour would have too little contrast to pass the bounds below.
      shot.fill(currentTheme().colorScheme.surface);
      stats[0]->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
      // Both start at the opposite end of the 0 to 255 range, so the first pixel replaces them.
      int darkest = 255, lightest = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
          const int l = shot.pixelColor(x, y).lightness();
          darkest = std::min(darkest, l);
          lightest = std::max(lightest, l);
        }
      // Dark surfaces need some light pixels from the text and light surfaces some dark ones. Only
      // the extreme pixel counts, since most of the image is plain surface.
      if (dark) EXPECT_GT(lightest, 150) << int(style);
      else EXPECT_LT(darkest, 110) << int(style);
    }
  }
}

TEST(TrackballLabel, ValueTextsAndTheMetricOfASeriesName) {
  std::vector<VadavuvVariable> vars(2);
  vars[0].metric = "training.duration";
  vars[0].name = "Time";
  vars[1].metric = "training.hr";
  EXPECT_EQ(trackball_label::formatTrackballValue(std::nullopt, QString("Time"), vars), "N/A");
  // A series name leads to its variable's metric, with or without a statistic suffix. An unknown
  // name only loses the suffix, so "x.y.max" becomes "x.y", and "plain" passes through unchanged.
  EXPECT_EQ(trackball_label::extractVariableIdentifier("Time", vars), "training.duration");
  EXPECT_EQ(trackball_label::extractVariableIdentifier("Time.average", vars), "training.duration");
  EXPECT_EQ(trackball_label::extractVariableIdentifier("training.hr.sum", vars), "training.hr");
  EXPECT_EQ(trackball_label::extractVariableIdentifier("x.y.max", vars), "x.y");
  EXPECT_EQ(trackball_label::extractVariableIdentifier("plain", vars), "plain");
  EXPECT_EQ(trackball_label::formatTrackballValue(3600.0, QString("x.y.max"), vars),
            attemptToFormatVariableData("x.y", 3600.0));
  // Without a series name there is no metric to format by: whole numbers print without decimals,
  // others with two.
  EXPECT_EQ(trackball_label::formatTrackballValue(3.0, std::nullopt, vars), "3");
  EXPECT_EQ(trackball_label::formatTrackballValue(2.5, std::nullopt, vars), "2.50");
  EXPECT_NE(trackball_label::iconOf(GraphType::bar), trackball_label::iconOf(GraphType::line));
  EXPECT_EQ(trackball_label::iconOf(GraphType::smoothLine), trackball_label::iconOf(GraphType::line));
  // QColor() is an invalid colour here, and the markup must still carry the white text colour.
  EXPECT_TRUE(trackball_label::html(GraphType::line, "Time", QColor(), 2.5, Qt::white, {}).contains("#ffffff"));
}

}  // namespace
}  // namespace vadavuv::ui
