#pragma once

// The inside of ChartView, shared by its source files only (it pulls in qcustomplot.h).

#include "vadavuv_ui_library/charts/chart_types.h"

#include "vadavuv_ui_library/charts/qcustomplot_include.h"

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace vadavuv::ui {

class ChartView;

// Tick labels from a callback, at a fixed step or QCustomPlot's automatic one.
class FormatterTicker : public QCPAxisTicker {
 public:
  std::function<QString(double)> formatter;
  double step = 0.0;
  // The most labels that fit the axis's length (the view sets it from its width).
  double maxTicks = 40.0;
  // Category axes: the tick marks stand half a step either side of each label.
  bool betweenTicks = false;
  // Values in seconds: automatic steps are whole clock units (ChartValueAxisSpec::clockSteps).
  bool clockSteps = false;
  // The horizontal axis whose labels must not run into each other (its length and font); none
  // for a value axis.
  QCPAxis* labelledAxis = nullptr;

 protected:
  double getTickStep(const QCPRange& range) override;
  // The step widened until the labelled axis's labels stand apart.
  double fitted(double step, const QCPRange& range, bool whole) const;
  QVector<double> createSubTickVector(int subTickCount, const QVector<double>& ticks) override;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
};

// The trackball's tooltip: its text is built only when it is shown or asked for, and laid out
// and drawn once per change of its text (into a pixmap the overlay paints), so a chart that
// follows another's pointer costs a build per frame, not one per move and paint.
class ChartTrackballTooltip {
 public:
  using Builder = std::function<QString(const ChartTrackballInfo&)>;

  // A new builder makes the text again when next needed.
  void setBuilder(Builder builder);
  // The trackball moved: the text is built again when next needed.
  void invalidate() { stale_ = true; }
  const QString& text(const ChartTrackballInfo& info);
  // The box with the text for the trackball in `info`; null when the text is empty.
  const QPixmap& box(const ChartTrackballInfo& info, qreal devicePixelRatio);
  // Texts built so far (for tests and benchmarks).
  int builds() const { return builds_; }

 private:
  Builder builder_;
  bool stale_ = true;
  QString text_;
  int builds_ = 0;
  QTextDocument doc_;
  QString docText_;
  QPixmap box_;
  QString boxText_;
  qreal boxRatio_ = 0.0;
  QRgb boxColors_[3] = {0, 0, 0};
};

// Paints the trackball (line, point markers, tooltip) over the plot, so moving it never
// replots the chart underneath.
class ChartTrackballOverlay : public QWidget {
 public:
  ChartTrackballOverlay(ChartViewImpl* chart, QWidget* parent);

  // The trackball moved or hid: repaints where it was and where it is now, not the whole plot.
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Marker {
    QPointF at;
    QColor color;
  };
  // What a paint draws, in this widget's coordinates.
  struct Scene {
    bool shown = false;
    double px = 0.0;
    QRect area;
    std::vector<Marker> markers;
    QPointF boxAt;
    const QPixmap* box = nullptr;
    QRect bounds() const;
  };
  Scene scene();

  ChartViewImpl* chart_;
  QRect painted_;  // where the last paint drew the trackball
};

// Range bars as one plottable: rectangles from low to high, neighbours of one colour and
// extent merged while painting.
class ChartRangeBars : public QCPAbstractPlottable {
 public:
  ChartRangeBars(QCPAxis* keyAxis, QCPAxis* valueAxis);

  ChartRangeBarData data;
  double barWidth = 1.0;
  QColor defaultColor;
  std::size_t paintedRects = 0;

  QColor colorAt(std::size_t index) const;

  double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;
};

// A line graph whose solid lines reach the painter in one call: the same segments in the same
// order as QCustomPlot's own segment-by-segment drawing, which makes one painter call (and one
// stroke set-up) per segment of a long series.
class ChartSeriesPicture;
class ChartLineGraph : public QCPGraph {
 public:
  using QCPGraph::QCPGraph;

  // Bumped whenever what the graph draws changes (its points): a kept picture of it is stale.
  quint64 revision = 0;
  // Set while a picture of the chart's lines draws this graph in its place.
  ChartSeriesPicture* picture = nullptr;
  // Draws the graph as its layer would, into another painter.
  void drawInto(QCPPainter* painter);

 protected:
  void draw(QCPPainter* painter) override;
  void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;
};

// The chart's line graphs drawn into a picture kept between replots: a replot with the same
// size, axis ranges and graphs draws the picture, and one that only added graphs after the
// others draws just those onto it, so a chart that gains series one at a time pays for the new
// one only. It stands first in the graphs' layer and draws them while that layer holds nothing
// else (a bar or an item there, or output for a file, and each draws itself as before).
class ChartSeriesPicture : public QCPLayerable {
 public:
  explicit ChartSeriesPicture(QCustomPlot* plot);

  // Whether the pass under way draws the graphs through the picture.
  bool drawsGraphs() const { return active_; }
  // Graphs painted into the picture so far (for tests and benchmarks).
  int graphPaints() const { return graphPaints_; }

 protected:
  void applyDefaultAntialiasingHint(QCPPainter*) const override {}
  void draw(QCPPainter* painter) override;
  QRect clipRect() const override;

 private:
  struct Drawn {
    const ChartLineGraph* graph;
    quint64 revision;
    bool operator==(const Drawn&) const = default;
  };
  // Everything besides the graphs that decides where their pixels go.
  std::vector<double> frame() const;

  bool active_ = false;
  QImage image_;
  std::vector<Drawn> drawn_;
  std::vector<double> frame_;
  int graphPaints_ = 0;
};

// The tick labels' font: unshaped, as they are numbers, times and dates (chart_view_plot.cpp).
QFont tickLabelFont(QFont font);

// The axes and their ticks: the x axes' kind, ticker and visibility, the value axes with their
// specs and tickers, and the look they share (grid colour, label font).
struct ChartAxes {
  explicit ChartAxes(QCustomPlot* plot);

  QCustomPlot* plot;
  ChartXAxisKind xKind = ChartXAxisKind::numeric;
  QSharedPointer<FormatterTicker> xTicker;
  std::vector<QCPAxis*> valueAxes;
  std::vector<ChartValueAxisSpec> specs;
  std::vector<QSharedPointer<FormatterTicker>> valueTickers;
  bool xAxisVisible = true;
  QColor gridColor;
  QFont labelFont;

  // An id out of range is the primary axis.
  QCPAxis* axis(ChartAxisId id) const;
  QCPAxis* keyAxis(ChartXAxisSide side) const;
  bool isXAxis(const QCPAxis* a) const { return a == plot->xAxis || a == plot->xAxis2; }
  // The bottom axis and its primary value axis, as a new chart has them.
  void setUp();
  ChartAxisId addValueAxis(QCPAxis* a, const ChartValueAxisSpec& spec);
  void showTopAxis();
  void applySpec(ChartAxisId id);
  void style(QCPAxis* a, bool grid);
  // The theme in force: the grid's colour and every axis's pens and labels.
  void applyTheme(bool topShown);
};

// Bands and annotations: plot items replaced group by group.
struct ChartItems {
  std::map<QString, std::vector<QCPAbstractItem*>> bands;  // group key to its items
  std::map<QString, std::size_t> bandCounts;
  std::vector<QCPAbstractItem*> annotations;

  static void clear(QCustomPlot* plot, std::vector<QCPAbstractItem*>& items);
  // Bands of a group; a value-axis group is counted over every axis.
  std::size_t bandCount(const QString& group) const;
};

// The trackball: whether and how it follows the pointer, where it stands, and its tooltip.
struct ChartTrackball {
  ChartTrackball();

  bool enabled = true;
  ChartTrackballMode mode = ChartTrackballMode::nearestPoint;
  int hideDelay = 100;
  QTimer hideTimer;
  bool visible = false;
  ChartTrackballInfo info;
  ChartTrackballTooltip tooltip;
  QColor lineColor;

  void show(ChartTrackballInfo at);
  // Whether it was shown.
  bool hide();
};

// The x window the chart shows: its bounds, the range in view and whether it is zoomed.
struct ChartXWindow {
  std::optional<std::pair<double, double>> bounds;
  std::pair<double, double> range{0.0, 1.0};
  std::pair<double, double> topRange{0.0, 1.0};  // what the top axis shows of its own x
  bool zoomed = false;
  int plotOffset = 0;
};

// A drag of the pointer over the plot: a range selection or a pan, and the zoom and pan options
// that allow it.
struct ChartPointerDrag {
  enum class Kind { none, select, pan };

  ChartZoomPanOptions zoomPan;
  Kind kind = Kind::none;
  double panStartPixel = 0.0;
  std::pair<double, double> panStartRange;

  // The range a pan to pixel `px` shows, over a plot `width` pixels wide.
  std::pair<double, double> pannedRange(double px, int width) const;
  // Ends the drag; what it was.
  Kind finish() { return std::exchange(kind, Kind::none); }
};

struct ChartViewImpl {
  struct Series {
    ChartLineSeriesSpec spec;
    ChartLineGraph* graph = nullptr;  // lines and areas
    // Bars: one plottable per drawn bar, so that each can have its own colour.
    bool isBar = false;
    double barWidth = 0.6;
    std::vector<QCPBars*> bars;
    std::vector<std::size_t> barIndex;  // data index of each plottable
    std::vector<QColor> barColors;
    ChartRangeBars* rangeBars = nullptr;  // a range-bar series
    ChartSeriesData data;
    double minY = 0.0, maxY = 0.0;
    bool hasValues = false;
    std::size_t drawn = 0;
    // What the graph's points were last decimated for: the same data, window and width again
    // keep them.
    bool decimated = false;
    std::pair<double, double> decimatedWindow;
    int decimatedBuckets = 0;
  };

  ChartViewImpl(ChartView* owner, QCustomPlot* plot);

  ChartView* q;
  QCustomPlot* plot;
  ChartTrackballOverlay* overlay = nullptr;
  ChartAxes axes;
  std::vector<Series> series;
  ChartItems items;
  ChartXWindow window;
  bool legendVisible = false;
  ChartTrackball trackball;
  ChartPointerDrag drag;

  bool replotQueued = false;
  bool replotWhenShown = false;  // a replot came while the chart was out of view
  // Lays the plot out without drawing it, and the viewport width it was last drawn at.
  std::function<void()> layOutPlot;
  int drawnWidth = -1;
  bool needsDecimation = true;
  ChartSeriesPicture* picture = nullptr;  // first in the graphs' layer, used once asked for
  bool keepPicture = false;
  int replots = 0;

  bool hasTopSeries() const;
  // The extent of the series on one x axis; the bottom axis falls back to every series' extent
  // when none is bound to it.
  std::pair<double, double> sideExtent(ChartXAxisSide side) const;
  // Colours of the theme in force: background, axes, grid, legend and trackball line.
  void applyTheme();
  std::pair<double, double> dataExtent() const;
  void applyXRange(double lo, double hi, bool emitChange);
  void autoscaleValueAxes();
  void decimate();
  void rebuildBars(Series& s);
  QColor barColorAt(const Series& s, std::size_t index) const;
  void queueReplot();
  // Out of view in a window on screen because it or a widget around it was hidden (a page the
  // stack put away).
  bool isPutAway() const;
  void replot(bool immediate = false);
  void placeLegend();

  double clampedPixelToX(double px) const;
  ChartTrackballInfo trackballInfoAt(double x) const;
  void setTrackball(double x);
  void hideTrackball();
  void handleMouseMove(QMouseEvent* event);
  void handlePress(QMouseEvent* event);
  void handleRelease(QMouseEvent* event);
};

}  // namespace vadavuv::ui
