#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::ui {

// The x axis of a chart. A date-time axis carries milliseconds since the Unix epoch as its
// x values; labels are local times unless a formatter says otherwise.
enum class ChartXAxisKind { numeric, dateTime };

enum class ChartAxisSide { left, right };

// Which x axis a series is drawn against. A top axis appears with its first series and has
// the bottom axis's kind, ticks, labels and rotation; its range is its own series' extent.
enum class ChartXAxisSide { bottom, top };

// Index of a value axis of a chart; 0 is the primary (left) axis every chart has.
using ChartAxisId = int;
constexpr ChartAxisId kPrimaryValueAxis = 0;

// A band along an axis: on the x axis a vertical stripe across the plot, on a value axis a
// horizontal one. A band whose start equals its end is drawn as a line of `borderWidth`.
struct ChartBand {
  double start = 0.0;
  double end = 0.0;
  QColor fill = Qt::transparent;
  QColor border = Qt::transparent;
  double borderWidth = 0.0;
  QVector<qreal> dashPattern;  // on/off lengths in pixels; empty draws a solid border
  QString text;
  QColor textColor;
  int textPixelSize = 10;
  int textWeight = 400;
  QString textFamily;  // empty: the application font
  // Where the text stands inside the band: Qt::AlignLeft/Right/HCenter with AlignTop/Bottom/VCenter.
  Qt::Alignment textAlignment = Qt::AlignLeft | Qt::AlignTop;
};

// A text box placed at data coordinates, centred on the point, clipped to the plot.
struct ChartAnnotation {
  double x = 0.0;
  double y = 0.0;
  ChartAxisId axis = kPrimaryValueAxis;
  QString text;
  QColor textColor = Qt::white;
  QColor background = Qt::transparent;
  int textPixelSize = 10;
  QMargins padding{4, 2, 4, 2};
  // Pinned to the bottom of the plot instead of at `y` (labels that must stay visible whatever
  // the value range).
  bool pinToBottom = false;
};

// The least clock unit at or above an automatic step of `seconds` (see clockSteps below).
double clockTickStep(double seconds);
// An automatic step widened (1, 2, 5 × 10ⁿ, never beyond `span`) until no two neighbouring ticks
// of the span read alike, so a rounding formatter does not repeat its labels.
double distinctLabelStep(double step, double from, double span, const std::function<QString(double)>& formatter);
// A step widened until the labels of neighbouring ticks stand apart on an axis `pixels` long:
// each step at least as wide as the widest label among the span's ticks (`extent` of a tick, in
// pixels) and a gap. A fixed step (`whole`) grows by doubling, so its ticks stay on its grid; an
// automatic one through 1, 2, 5 × 10ⁿ. Never beyond the span.
double fittingLabelStep(double step, double from, double span, double pixels, bool whole,
                        const std::function<double(double tick)>& extent);

struct ChartValueAxisSpec {
  ChartAxisSide side = ChartAxisSide::left;
  QString title;  // drawn beside the axis; empty draws none
  bool visible = true;
  bool inverted = false;
  bool grid = true;
  std::optional<double> minimum;
  std::optional<double> maximum;
  // Label text of a tick value; empty gives plain numbers.
  std::function<QString(double)> labelFormatter;
  // Room added at both ends of the automatic range, as a fraction of the data span.
  double rangePadding = 0.05;
  // Fixed distance between labelled ticks (0: automatic), such as 1 for a label per stage.
  double tickStep = 0.0;
  // Values in seconds (durations): automatic steps are whole clock units (1, 2, 5, 10, 15, 30 s,
  // the same in minutes, 1, 2, 3, 6, 12 h, whole days), so labels read 02:00:00 rather than 01:23:20.
  bool clockSteps = false;
};

struct ChartLineSeriesSpec {
  QString name;
  QColor color = Qt::black;
  double width = 2.0;  // 0: no line, markers only
  double opacity = 1.0;
  QVector<qreal> dashPattern;  // on/off lengths in line widths; empty draws a solid line
  ChartAxisId axis = kPrimaryValueAxis;
  ChartXAxisSide xAxis = ChartXAxisSide::bottom;
  double markerSize = 0.0;  // circle diameter in pixels; 0 draws no point markers
  bool fillArea = false;    // an area series: filled down to the axis base
  // Fills down to this earlier line series instead (range bands, stacked areas); -1: none.
  int fillToSeries = -1;
  double fillOpacity = 0.3;  // of the line colour, for either fill
  bool inLegend = true;
  bool tracked = true;  // takes part in the trackball
  // A step line: each value holds until the next point (planned targets), instead of a slope.
  bool stepLeft = false;
};

// Vertical bars centred on their x values (category indices, say), drawn from 0 to y; a NaN y
// draws no bar.
struct ChartBarSeriesSpec {
  QString name;
  QColor color = Qt::black;
  double width = 0.6;  // in x units
  ChartAxisId axis = kPrimaryValueAxis;
  ChartXAxisSide xAxis = ChartXAxisSide::bottom;
  bool inLegend = true;
  bool tracked = true;
};

// Vertical bars from a low to a high value at each x, each bar in a colour of its own (the
// stages of a hypnogram, the activity classes of a day). Neighbouring bars of one colour and
// extent that touch are drawn as one rectangle, so a night of minute bars draws a few dozen.
struct ChartRangeBarSeriesSpec {
  QString name;
  QColor color = Qt::black;  // a bar without a colour of its own
  double width = 1.0;        // in x units
  ChartAxisId axis = kPrimaryValueAxis;
  ChartXAxisSide xAxis = ChartXAxisSide::bottom;
  bool inLegend = true;
  bool tracked = true;  // the trackball reads the middle of the bar
};

// One bar per x (ascending); a NaN low or high draws no bar there.
struct ChartRangeBarData {
  std::shared_ptr<const std::vector<double>> x;
  std::vector<double> low;
  std::vector<double> high;
  std::vector<QColor> colors;  // by index; missing or invalid: the series colour
};

// X values ascending; a NaN y leaves a gap in the line. Several series of one chart usually
// share their x vector.
struct ChartSeriesData {
  std::shared_ptr<const std::vector<double>> x;
  std::vector<double> y;
};

enum class ChartTrackballMode {
  nearestPoint,    // snaps to the data point nearest the pointer
  groupAllPoints,  // the same, and every tracked series reports its value there
};

struct ChartTrackedValue {
  int series = -1;
  QString name;
  QColor color;
  double x = 0.0;  // on the series' own x axis
  double y = 0.0;  // NaN when the series has no value at the trackball's point
};

struct ChartTrackballInfo {
  double x = 0.0;  // the point the trackball stands on, on the bottom axis
  std::vector<ChartTrackedValue> values;
};

// How the chart zooms and pans; always along x only.
struct ChartZoomPanOptions {
  bool enabled = true;
  bool wheelZoom = false;
  bool doubleClickZoom = true;
  // Panning drags with the middle button, or with the left button while Shift is held.
  bool panning = true;
  // The smallest visible span as a fraction of the full x range (0.1: a tenth).
  double maximumZoom = 0.1;
};

}  // namespace vadavuv::ui
