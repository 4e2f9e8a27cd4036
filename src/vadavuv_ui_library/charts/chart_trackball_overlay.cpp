#include "vadavuv_ui_library/charts/chart_view_impl.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vadavuv::ui {

ChartTrackballOverlay::ChartTrackballOverlay(ChartView::Impl* chart, QWidget* parent)
    : QWidget(parent), chart_(chart) {
  setAttribute(Qt::WA_NoSystemBackground);
}

void ChartTrackballOverlay::paintEvent(QPaintEvent*) {
  if (!chart_->trackballVisible) return;
  QCustomPlot* plot = chart_->plot;
  const QRect area = plot->axisRect()->rect().translated(plot->pos());
  const double px = plot->xAxis->coordToPixel(chart_->trackball.x) + plot->x();
  if (!std::isfinite(px) || px < area.left() - 1 || px > area.right() + 1) return;

  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(chart_->trackballLineColor, 1));
  p.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));

  for (const auto& v : chart_->trackball.values) {
    if (!std::isfinite(v.y)) continue;
    const auto& s = chart_->series[static_cast<std::size_t>(v.series)];
    const double py = chart_->axis(s.spec.axis)->coordToPixel(v.y) + plot->y();
    if (py < area.top() - 4 || py > area.bottom() + 4) continue;
    p.setPen(QPen(currentTheme().colorScheme.surface, 1));
    p.setBrush(s.spec.color);
    p.drawEllipse(QPointF(chart_->keyAxis(s.spec.xAxis)->coordToPixel(v.x) + plot->x(), py), 4.0, 4.0);
  }

  if (chart_->tooltipText.isEmpty()) return;
  QTextDocument& doc = chart_->tooltipDoc;
  doc.setDocumentMargin(8);
  const QSizeF size = doc.size();
  double left = px + 10;
  if (left + size.width() > width() - 2) left = px - 10 - size.width();
  left = std::max(2.0, left);
  const double top = std::max(2.0, static_cast<double>(area.top()) + 4);
  const QRectF box(left, top, size.width(), size.height());
  const auto& scheme = currentTheme().colorScheme;
  QColor fill = scheme.surfaceContainerLow;
  fill.setAlphaF(0.9);
  p.setPen(QPen(scheme.outlineVariant, 0.6));
  p.setBrush(fill);
  p.drawRoundedRect(box, 4, 4);
  p.translate(box.topLeft());
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, scheme.onSurface);
  doc.documentLayout()->draw(&p, context);
}

}  // namespace vadavuv::ui
