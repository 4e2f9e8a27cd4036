#pragma once

#include "vadavuv_ui_library/charts/chart_types.h"

#include <QPointF>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

class QCustomPlot;

namespace vadavuv::ui {

struct ChartViewImpl;

// One cartesian chart on QCustomPlot: line and area series with gaps, bar series, several value axes,
// bands on either axis, annotations, a trackball with a tooltip that code can show and hide,
// zoom and pan along x only, a numeric or date-time x axis, and decimation so that long
// series draw in a few milliseconds. Screens configure it and listen to its signals; what
// the pointer does beyond that (range selection, hover sync) is theirs.
class ChartView : public QWidget {
  Q_OBJECT

 public:
  explicit ChartView(QWidget* parent = nullptr);
  ~ChartView() override;

  // --- x axis ---
  void setXAxisKind(ChartXAxisKind kind);
  // Fixed distance between labelled ticks, in x units (0: automatic).
  void setXTickStep(double step);
  // Automatic x steps on whole clock units of seconds (00:10:00, not 00:16:40), for elapsed time.
  void setXClockSteps(bool on);
  void setXLabelFormatter(std::function<QString(double)> formatter);
  // Degrees, clockwise; both x axes.
  void setXLabelRotation(double degrees);
  // Both x axes (the top one only while a series uses it).
  void setXAxisVisible(bool visible);
  // A series is bound to the top x axis.
  bool hasTopXAxis() const;
  std::pair<double, double> topXRange() const;
  void setXAxisTitle(const QString& title);
  void setXGrid(bool visible);
  // Category axes: each label stands between two tick marks (and grid lines) instead of on one.
  void setXLabelsBetweenTicks(bool between);
  bool xLabelsBetweenTicks() const;
  // Empty room at both ends of the x axis, in pixels.
  void setXPlotOffset(int pixels);
  void setLabelFont(const QFont& font);
  // The full x range; without one it is the data's extent.
  void setXBounds(double lo, double hi);
  // Back to the data's extent.
  void clearXBounds();
  std::optional<std::pair<double, double>> xBounds() const;
  // Where fixed-step ticks start counting from (a week axis's Monday).
  void setXTickOrigin(double origin);

  // --- value axes ---
  // The primary axis is there from the start; `configureValueAxis` changes it or another one.
  ChartAxisId addValueAxis(const ChartValueAxisSpec& spec);
  void configureValueAxis(ChartAxisId axis, const ChartValueAxisSpec& spec);
  int valueAxisCount() const;
  std::pair<double, double> valueRange(ChartAxisId axis) const;

  // --- series ---
  int addLineSeries(const ChartLineSeriesSpec& spec);
  // Bars take their data through setSeriesData like lines; the value axis then includes 0 and
  // the x range half a bar's width beyond the outer bars.
  int addBarSeries(const ChartBarSeriesSpec& spec);
  // Colours of single bars by index; an invalid colour or a bar beyond the list takes the
  // series colour.
  void setBarColors(int series, std::vector<QColor> colors);
  bool isBarSeries(int series) const;
  // The colour bar `index` is drawn in (invalid when there is no such bar).
  QColor barColor(int series, std::size_t index) const;
  void setSeriesData(int series, ChartSeriesData data);
  // Range bars take their data through setRangeBarData; the trackball reads a bar's middle.
  int addRangeBarSeries(const ChartRangeBarSeriesSpec& spec);
  void setRangeBarData(int series, ChartRangeBarData data);
  bool isRangeBarSeries(int series) const;
  // The colour range bar `index` is drawn in (invalid when there is no such bar).
  QColor rangeBarColor(int series, std::size_t index) const;
  // The rectangles a range-bar series drew in its last paint, after merging neighbours.
  std::size_t rangeBarRectCount(int series) const;
  int seriesCount() const;
  // A bar series answers with its name, colour, axis, legend and tracking.
  const ChartLineSeriesSpec& seriesSpec(int series) const;
  // Points currently handed to the plot (after decimation); for benchmarks and tests.
  std::size_t drawnPointCount(int series) const;
  void clearSeries();

  // --- bands and annotations, replaced group by group ---
  void setXBands(const QString& group, std::vector<ChartBand> bands);
  void setValueBands(ChartAxisId axis, const QString& group, std::vector<ChartBand> bands);
  std::size_t bandCount(const QString& group) const;
  void setAnnotations(std::vector<ChartAnnotation> annotations);

  void setLegendVisible(bool visible);
  void setPlotMargins(const QMargins& margins);
  void setBackground(const QColor& color);

  // --- trackball ---
  void setTrackballEnabled(bool enabled);
  void setTrackballMode(ChartTrackballMode mode);
  // Rich text of the tooltip for a point; an empty text shows no tooltip.
  void setTrackballTooltip(std::function<QString(const ChartTrackballInfo&)> builder);
  // How long the trackball stays after the pointer leaves the chart; negative: until hidden
  // by code.
  void setTrackballHideDelay(int milliseconds);
  void setTrackballLineColor(const QColor& color);
  // Shows the trackball on the data point nearest x (data coordinates) or a pixel position.
  void showTrackballAt(double x);
  void showTrackballAtPixel(QPointF pixel);
  void hideTrackball();
  bool isTrackballVisible() const;
  std::optional<ChartTrackballInfo> trackballInfo() const;
  QString trackballTooltipText() const;
  // Times the tooltip text was built (only when shown or asked for); for benchmarks and tests.
  int trackballTooltipBuilds() const;

  // --- zoom and pan (x only) ---
  void setZoomPan(const ChartZoomPanOptions& options);
  void zoomX(double factor, std::optional<double> centre = std::nullopt);
  void resetZoom();
  void setXRange(double lo, double hi);
  std::pair<double, double> xRange() const;
  std::pair<double, double> fullXRange() const;

  // --- coordinates (relative to this widget) ---
  double xToPixel(double x) const;
  double pixelToX(double pixel) const;
  double valueToPixel(ChartAxisId axis, double value) const;
  QRect plotArea() const;

  // Keeps the line series drawn in a picture between replots, for a chart that gains series one
  // at a time: a series added after the others draws alone while the axes, the size and the
  // series before it stay the same. A chart with bars or annotations draws as before.
  void setKeepsSeriesPicture(bool keep);
  // Series drawn into that picture so far; for benchmarks and tests.
  int seriesPicturePaints() const;

  // Draws now; configuration changes draw on the next event-loop turn on their own, or, while
  // the chart is out of view in a window on screen (on a page put away), once it is shown.
  void replotNow();
  // Times the plot has been drawn into its buffers (its own redraws on resize included); for
  // benchmarks and tests.
  int replotCount() const;
  // The plot underneath, for chart kinds this layer does not wrap yet.
  QCustomPlot* plot() const;

  using Impl = ChartViewImpl;  // opaque; defined beside the sources

 Q_SIGNALS:
  // The user moved the trackball (not code): x of the point it stands on.
  void trackballMoved(double x);
  void pointerEntered();
  void pointerLeft();
  // A left-button drag over the plot, in x values clamped to the x range.
  void dragStarted(double x);
  void dragMoved(double x);
  void dragFinished();
  void xRangeChanged(double lo, double hi);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace vadavuv::ui
