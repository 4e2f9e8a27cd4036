#pragma once

// A chart's lines and texts as the plot holds them to draw: what the user sees.

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace vadavuv::test {

// The points (x, value) of the chart's `index`-th line, drawn first; empty when there is none.
inline std::vector<std::pair<double, double>> drawnLinePoints(ui::ChartView& chart, int index) {
  chart.replotNow();
  std::vector<std::pair<double, double>> points;
  if (index < 0 || index >= chart.plot()->graphCount()) return points;
  const QCPGraph* line = chart.plot()->graph(index);
  for (auto p = line->data()->constBegin(); p != line->data()->constEnd(); ++p) points.emplace_back(p->key, p->value);
  return points;
}

// The texts the plot writes over its area (annotations, band labels), in the order they were put there.
inline QStringList drawnPlotTexts(const ui::ChartView& chart) {
  QStringList texts;
  for (int i = 0; i < chart.plot()->itemCount(); ++i)
    if (const auto* text = qobject_cast<const QCPItemText*>(chart.plot()->item(i)); text && text->visible()) texts << text->text();
  return texts;
}

// The titles of the value axes the plot shows, those on the left first, each side from the plot outwards.
inline QStringList shownValueAxisTitles(const ui::ChartView& chart) {
  QStringList titles;
  for (const auto side : {QCPAxis::atLeft, QCPAxis::atRight})
    for (const QCPAxis* axis : chart.plot()->axisRect()->axes(side))
      if (axis->visible()) titles << axis->label();
  return titles;
}

}  // namespace vadavuv::test
