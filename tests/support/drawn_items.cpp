/*
 * Records painting as texts and paths that a test can query. A QPainter opened on a
 * RecordingSurface passes its calls to the surface's RecordingEngine, which appends to the
 * surface's drawn member. The engine points into the surface, so drawnBy returns a copy of the
 * items before the surface is destroyed.
 */
#include "support/drawn_items.h"

#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <climits>

namespace vadavuv::test {
namespace {

// Claims AllFeatures so that QPainter hands over pens, brushes and transforms instead of emulating
// them.
class RecordingEngine : public QPaintEngine {
 public:
  explicit RecordingEngine(DrawnItems* drawn) : QPaintEngine(AllFeatures), drawn_(drawn) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // Only the parts flagged dirty are taken; the rest keep their last value for the next drawPath.
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & DirtyPen) pen_ = state.pen();
    if (state.state() & DirtyBrush) brush_ = state.brush();
    if (state.state() & DirtyTransform) transform_ = state.transform();
  }
  void drawPath(const QPainterPath& path) override { drawn_->shapes.push_back({transform_.map(path), pen_, brush_}); }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  void drawTextItem(const QPointF&, const QTextItem& item) override { drawn_->texts << item.text(); }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  Type type() const override { return User; }

 private:
  DrawnItems* drawn_;
  QPen pen_;
  QBrush brush_;
  QTransform transform_;
};

}  // namespace

QRectF DrawnItems::Shape::outerRect() const {
  // A stroke straddles its path, so a 10 by 10 rectangle with a pen of width 2 measures 12 by 12.
  const qreal half = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
  return path.boundingRect().adjusted(-half, -half, half, half);
}

int DrawnItems::filledOutlines() const {
  int n = 0;
  for (const Shape& s : shapes) n += s.pen.style() != Qt::NoPen && s.brush.style() != Qt::NoBrush && s.brush.color().alpha() > 0;
  return n;
}

std::vector<double> DrawnItems::dashedVerticalXs() const {
  std::vector<double> out;
  for (const Shape& s : shapes) {
    if (s.pen.style() == Qt::NoPen) continue;
    int pieces = 0;
    // Each dash starts with a move, so a solid line counts one piece. Dashes from (40,0) to (40,4)
    // and (40,8) to (40,12) count two, with no width, and yield 40.
    for (int i = 0; i < s.path.elementCount(); ++i) pieces += s.path.elementAt(i).isMoveTo() ? 1 : 0;
    const QRectF box = s.path.boundingRect();
    if (pieces > 1 && box.width() < 1e-6 && box.height() > 0) out.push_back(box.left());
  }
  return out;
}

// drawn is declared before engine_, so it already exists when the engine is given its address.
RecordingSurface::RecordingSurface(QSize size) : size_(size), engine_(std::make_unique<RecordingEngine>(&drawn)) {}

RecordingSurface::~RecordingSurface() = default;

QPaintEngine* RecordingSurface::paintEngine() const { return engine_.get(); }

int RecordingSurface::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      // Whole-number form of 25.4 mm per 96 pixels, matching the 96 dpi below: 960 pixels give 254
      // mm.
      return size_.width() * 254 / 960;
    case PdmHeightMM:
      return size_.height() * 254 / 960;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDepth:
      return 32;
    case PdmNumColors:
      return INT_MAX;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(metric);
  }
}

DrawnItems drawnBy(QWidget& widget) {
  RecordingSurface surface(widget.size());
  // Empty flags replace the defaults, which would also record the window background and the child
  // widgets.
  widget.render(&surface, QPoint(), QRegion(), QWidget::RenderFlags());
  return surface.drawn;
}

}  // namespace vadavuv::test
