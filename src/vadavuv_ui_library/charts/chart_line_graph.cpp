// Line graphs of ChartView.

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/chart_view_impl.h"

#include <vector>

namespace vadavuv::ui {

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
