// Bands and annotations of ChartView.

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/chart_view_impl.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {

namespace {

QString valueGroupKey(ChartAxisId axis, const QString& group) {
  return QStringLiteral("axis%1/%2").arg(axis).arg(group);
}

QPen bandPen(const ChartBand& band) {
  if (band.borderWidth <= 0.0 || band.border.alpha() == 0) return Qt::NoPen;
  QPen pen(band.border, band.borderWidth);
  if (!band.dashPattern.isEmpty()) {
    // Qt measures dashes in pen widths; the bands give pixels.
    QVector<qreal> pattern;
    for (qreal v : band.dashPattern) pattern << v / band.borderWidth;
    pen.setDashPattern(pattern);
  }
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QFont bandFont(const ChartBand& band, const QFont& base) {
  QFont font = base;
  if (!band.textFamily.isEmpty()) font.setFamily(band.textFamily);
  font.setPixelSize(band.textPixelSize);
  font.setWeight(static_cast<QFont::Weight>(band.textWeight));
  return font;
}

// Across the plot: left/top is the start, right/bottom the end.
double acrossRatio(Qt::Alignment a, bool vertical) {
  if (vertical) return (a & Qt::AlignBottom) ? 1.0 : (a & Qt::AlignVCenter) ? 0.5 : 0.0;
  return (a & Qt::AlignRight) ? 1.0 : (a & Qt::AlignHCenter) ? 0.5 : 0.0;
}

// Qt's raster engine hands a fill of more than about 96 scan-line spans to its thread pool in
// pieces; a chart with a hundred tall bands then pays a hundred thread wake-ups a redraw, which
// under load costs far more than the blending. A band's fill is drawn through whole-row clips of
// a few rows each, so every piece stays on the painting thread and every pixel comes out as from
// the one rectangle.
class BandRectItem : public QCPItemRect {
 public:
  using QCPItemRect::QCPItemRect;

 protected:
  void draw(QCPPainter* painter) override {
    const QBrush brush = mainBrush();
    if (brush.style() == Qt::NoBrush) {
      QCPItemRect::draw(painter);
      return;
    }
    const QPointF p1 = topLeft->pixelPosition();
    const QPointF p2 = bottomRight->pixelPosition();
    if (p1.toPoint() == p2.toPoint()) return;
    const QRectF rect = QRectF(p1, p2).normalized();
    const QPen pen = mainPen();
    const double clipPad = pen.style() == Qt::NoPen ? 0.0 : pen.widthF();
    const QRectF clip = clipRect();
    if (!rect.adjusted(-clipPad, -clipPad, clipPad, clipPad).intersects(clip)) return;
    // Every row the rectangle may touch, a row of room each side; rows outside the clip stay out.
    const int top = static_cast<int>(std::floor(std::max(rect.top(), clip.top() - 2.0))) - 1;
    const int bottom = static_cast<int>(std::ceil(std::min(rect.bottom(), clip.bottom() + 2.0))) + 1;
    const int left = static_cast<int>(std::floor(rect.left())) - 1;
    const int width = static_cast<int>(std::ceil(rect.right())) + 1 - left;
    constexpr int kStripRows = 24;  // an antialiased row gives up to three spans
    for (int y = top; y < bottom; y += kStripRows) {
      painter->save();
      painter->setClipRect(QRect(left, y, width, std::min(kStripRows, bottom - y)), Qt::IntersectClip);
      painter->setPen(Qt::NoPen);
      painter->setBrush(brush);
      painter->drawRect(rect);
      painter->restore();
    }
    if (pen.style() != Qt::NoPen) {
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(rect);
    }
  }
};

// The filled, bordered rectangle of a band, below the series; its positions are set by the caller.
QCPItemRect* bandRect(QCustomPlot* plot, QCPAxis* valueAxis, const ChartBand& band,
                      QCPItemPosition::PositionType ratioOn, bool ratioIsX) {
  auto* rect = new BandRectItem(plot);
  rect->setLayer(QStringLiteral("grid"));
  // Looked up once: the plot walks its whole layout for it, and a session's laps are many bands.
  QCPAxisRect* area = plot->axisRect();
  rect->setClipAxisRect(area);
  for (auto* pos : {rect->topLeft, rect->bottomRight}) {
    pos->setAxes(plot->xAxis, valueAxis);
    pos->setAxisRect(area);
    if (ratioIsX) {
      pos->setTypeX(ratioOn);
    } else {
      pos->setTypeY(ratioOn);
    }
  }
  rect->setPen(bandPen(band));
  rect->setBrush(band.fill.alpha() > 0 ? QBrush(band.fill) : QBrush(Qt::NoBrush));
  rect->setSelectable(false);
  return rect;
}

QCPItemText* bandText(QCustomPlot* plot, QCPAxis* valueAxis, const ChartBand& band, const QFont& base) {
  auto* text = new QCPItemText(plot);
  QCPAxisRect* area = plot->axisRect();
  text->setClipAxisRect(area);
  text->position->setAxes(plot->xAxis, valueAxis);
  text->position->setAxisRect(area);
  text->setText(band.text);
  text->setFont(bandFont(band, base));
  text->setColor(band.textColor.isValid() ? band.textColor : band.border);
  text->setPadding(QMargins(3, 1, 3, 1));
  return text;
}

}  // namespace

void ChartView::setXBands(const QString& group, std::vector<ChartBand> bands) {
  auto& items = d_->items.bands[group];
  ChartItems::clear(d_->plot, items);
  QCustomPlot* plot = d_->plot;
  for (const auto& band : bands) {
    auto* rect = bandRect(plot, plot->yAxis, band, QCPItemPosition::ptAxisRectRatio, false);
    rect->topLeft->setCoords(std::min(band.start, band.end), 0.0);
    rect->bottomRight->setCoords(std::max(band.start, band.end), 1.0);
    items.push_back(rect);
    if (band.text.isEmpty()) continue;
    auto* text = bandText(plot, plot->yAxis, band, d_->axes.labelFont);
    text->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
    text->position->setCoords(band.start, acrossRatio(band.textAlignment, true));
    text->setPositionAlignment(Qt::AlignLeft | (band.textAlignment & Qt::AlignVertical_Mask));
    items.push_back(text);
  }
  d_->items.bandCounts[group] = bands.size();
  d_->queueReplot();
}

void ChartView::setValueBands(ChartAxisId axis, const QString& group, std::vector<ChartBand> bands) {
  const QString key = valueGroupKey(axis, group);
  auto& items = d_->items.bands[key];
  ChartItems::clear(d_->plot, items);
  QCustomPlot* plot = d_->plot;
  QCPAxis* valueAxis = d_->axes.axis(axis);
  for (const auto& band : bands) {
    auto* rect = bandRect(plot, valueAxis, band, QCPItemPosition::ptAxisRectRatio, true);
    rect->topLeft->setCoords(0.0, std::max(band.start, band.end));
    rect->bottomRight->setCoords(1.0, std::min(band.start, band.end));
    items.push_back(rect);
    if (band.text.isEmpty()) continue;
    // Vertically the text sits on the band's start, inside the band.
    auto* text = bandText(plot, valueAxis, band, d_->axes.labelFont);
    text->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
    text->position->setCoords(acrossRatio(band.textAlignment, false), band.start);
    const Qt::Alignment horizontal = band.textAlignment & Qt::AlignHorizontal_Mask;
    text->setPositionAlignment((horizontal ? horizontal : Qt::AlignLeft) |
                               (valueAxis->rangeReversed() ? Qt::AlignTop : Qt::AlignBottom));
    items.push_back(text);
  }
  d_->items.bandCounts[key] = bands.size();
  d_->queueReplot();
}

std::size_t ChartView::bandCount(const QString& group) const { return d_->items.bandCount(group); }

std::size_t ChartItems::bandCount(const QString& group) const {
  auto it = bandCounts.find(group);
  if (it != bandCounts.end()) return it->second;
  std::size_t n = 0;
  for (const auto& [key, count] : bandCounts)
    if (key.startsWith(QStringLiteral("axis")) && key.section(QLatin1Char('/'), 1) == group) n += count;
  return n;
}

void ChartView::setAnnotations(std::vector<ChartAnnotation> annotations) {
  ChartItems::clear(d_->plot, d_->items.annotations);
  QCustomPlot* plot = d_->plot;
  for (const auto& a : annotations) {
    auto* text = new QCPItemText(plot);
    text->setClipAxisRect(plot->axisRect());
    text->position->setAxes(plot->xAxis, d_->axes.axis(a.axis));
    text->position->setAxisRect(plot->axisRect());
    if (a.pinToBottom) {
      text->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
      text->position->setCoords(a.x, 1.0);
      // From the mark on into its span: centred on it, the first lap's label was cut in half at
      // the plot's left edge.
      text->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    } else {
      text->position->setCoords(a.x, a.y);
      text->setPositionAlignment(Qt::AlignCenter);
    }
    QFont font = d_->axes.labelFont;
    font.setPixelSize(a.textPixelSize);
    text->setFont(font);
    text->setText(a.text);
    text->setColor(a.textColor);
    text->setBrush(a.background.alpha() > 0 ? QBrush(a.background) : QBrush(Qt::NoBrush));
    text->setPen(Qt::NoPen);
    text->setPadding(a.padding);
    d_->items.annotations.push_back(text);
  }
  d_->queueReplot();
}

}  // namespace vadavuv::ui
