// Line graphs of ChartView.

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/chart_view_impl.h"

#include <QPainter>

#include <vector>

namespace vadavuv::ui {

void ChartLineGraph::draw(QCPPainter* painter) {
  // The picture at the head of the layer has drawn this graph already.
  if (picture && picture->drawsGraphs()) return;
  QCPGraph::draw(painter);
}

void ChartLineGraph::drawInto(QCPPainter* painter) {
  painter->save();
  // As the layer clips and hints each of its children.
  painter->setClipRect(clipRect().translated(0, -1));
  applyDefaultAntialiasingHint(painter);
  QCPGraph::draw(painter);
  painter->restore();
}

ChartSeriesPicture::ChartSeriesPicture(QCustomPlot* plot) : QCPLayerable(plot) {}

QRect ChartSeriesPicture::clipRect() const { return mParentPlot->axisRect()->rect(); }

std::vector<double> ChartSeriesPicture::frame() const {
  const QRect area = mParentPlot->axisRect()->rect();
  const QRect viewport = mParentPlot->viewport();
  std::vector<double> f{double(viewport.x()), double(viewport.y()), double(viewport.width()), double(viewport.height()),
                        double(area.x()),     double(area.y()),     double(area.width()),     double(area.height())};
  for (QCPAxis* axis : mParentPlot->axisRect()->axes()) {
    f.push_back(axis->range().lower);
    f.push_back(axis->range().upper);
    f.push_back(axis->rangeReversed() ? 1.0 : 0.0);
  }
  return f;
}

void ChartSeriesPicture::draw(QCPPainter* painter) {
  // Only a layer of line graphs alone keeps its order when they are drawn here first; output
  // for a file or a printer is drawn by the graphs themselves.
  std::vector<ChartLineGraph*> graphs;
  active_ = !painter->modes().testFlag(QCPPainter::pmVectorized) && !painter->modes().testFlag(QCPPainter::pmNoCaching);
  if (active_ && layer()) {
    for (QCPLayerable* child : layer()->children()) {
      // The plot's layout sits in the layer and draws nothing of its own.
      if (child == this || child == mParentPlot->plotLayout()) continue;
      auto* graph = dynamic_cast<ChartLineGraph*>(child);
      if (!graph || graph->picture != this) {
        active_ = false;
        break;
      }
      if (graph->realVisibility()) graphs.push_back(graph);
    }
  }
  if (!active_) {
    image_ = QImage();
    drawn_.clear();
    return;
  }
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const QRect viewport = mParentPlot->viewport();
  const QSize pixels = (QSizeF(viewport.size()) * ratio).toSize();
  std::vector<Drawn> now;
  now.reserve(graphs.size());
  for (const ChartLineGraph* g : graphs) now.push_back({g, g->revision});
  std::vector<double> frameNow = frame();
  // The graphs drawn before that come first again unchanged stay; the picture starts over for
  // anything else.
  const bool keeps = image_.size() == pixels && image_.devicePixelRatio() == ratio && frameNow == frame_ &&
                     now.size() >= drawn_.size() && std::equal(drawn_.begin(), drawn_.end(), now.begin());
  std::size_t from = keeps ? drawn_.size() : 0;
  if (!keeps) {
    if (image_.size() != pixels) image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::transparent);
  }
  if (from < graphs.size()) {
    QCPPainter p(&image_);
    p.setModes(painter->modes());
    p.translate(-viewport.topLeft());
    for (std::size_t i = from; i < graphs.size(); ++i) {
      graphs[i]->drawInto(&p);
      ++graphPaints_;
    }
  }
  drawn_ = std::move(now);
  frame_ = std::move(frameNow);
  painter->drawImage(viewport.topLeft(), image_);
}

void ChartLineGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const {
  const bool segmentwise = mParentPlot->plottingHints().testFlag(QCP::phFastPolylines) &&
                           painter->pen().style() == Qt::SolidLine &&
                           !painter->modes().testFlag(QCPPainter::pmVectorized) &&
                           !painter->modes().testFlag(QCPPainter::pmNoCaching);
  // A polyline (dashes, vector output) stays QCustomPlot's own.
  if (!segmentwise) {
    QCPGraph::drawLinePlot(painter, lines);
    return;
  }
  if (painter->pen().color().alpha() == 0) return;
  applyDefaultAntialiasingHint(painter);
  // As QCustomPlot does: a 1 px pen looks the same drawn cosmetic, and that is far cheaper.
  if (qFuzzyCompare(painter->pen().widthF(), 1.0)) {
    QPen pen = painter->pen();
    pen.setWidth(0);
    painter->setPen(pen);
  }
  // A NaN point breaks the line: no segment into it or out of it.
  std::vector<QLineF> segments;
  segments.reserve(static_cast<std::size_t>(lines.size()));
  const auto isGap = [](const QPointF& p) { return qIsNaN(p.x()) || qIsNaN(p.y()); };
  qsizetype i = 0;
  while (i < lines.size() && isGap(lines.at(i))) ++i;
  bool afterGap = false;
  for (++i; i < lines.size(); ++i) {
    if (isGap(lines.at(i))) {
      afterGap = true;
    } else if (afterGap) {
      afterGap = false;
    } else {
      segments.emplace_back(lines.at(i - 1), lines.at(i));
    }
  }
  if (segments.empty()) return;
  // Without antialiasing QCustomPlot rounds each segment to whole pixels.
  if (painter->antialiasing()) {
    painter->drawLines(segments.data(), static_cast<int>(segments.size()));
    return;
  }
  std::vector<QLine> whole;
  whole.reserve(segments.size());
  for (const QLineF& s : segments) whole.push_back(s.toLine());
  painter->drawLines(whole.data(), static_cast<int>(whole.size()));
}

}  // namespace vadavuv::ui
