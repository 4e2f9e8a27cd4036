#pragma once

#include "widget_spec/widget_enums.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/correlation_display_data.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace vadavuv::ui {

namespace correlation_heatmap {
// (width - 64) / n, within [minCell, maxCell].
double cellSize(int names, double width, double minCell = 32, double maxCell = 64);
// Names over 15 characters become their first 12 and "...".
QString labelOf(const QString& name);
// "Very strong" … "Very weak" by |v|.
QString strengthOf(double v);
// The cell colour: neutral at 0, towards red for positive and blue for negative values.
QColor colorOf(double v, bool dark);
// The cell's tooltip; empty for NaN.
QString tooltipOf(const QString& row, const QString& column, double v);
// The matrix entry of row and column; NaN when absent.
double valueAt(const CorrelationMatrix& matrix, const QString& row, const QString& column);
}  // namespace correlation_heatmap

// A square grid of the coefficients between every pair of `metricNames`, coloured by value, with
// a "Correlation" header and a -1 … +1 legend.
class CorrelationHeatmapWidget : public QWidget {
  Q_OBJECT

 public:
  CorrelationHeatmapWidget(CorrelationMatrix matrix, QStringList metricNames, double minCellSize = 32,
                           double maxCellSize = 64, QWidget* parent = nullptr);

  double currentCellSize() const;
  bool isEmptyState() const { return matrix_.empty() || names_.isEmpty(); }
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  // The cell under a point of this widget: row and column, or -1s.
  std::pair<int, int> cellAt(const QPoint& point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRectF gridRect(double cell) const;

  CorrelationMatrix matrix_;
  QStringList names_;
  double minCell_;
  double maxCell_;
};

// The correlations under a chart's legend: nothing in mode none, else the heatmap.
class CorrelationDisplayWidget : public QWidget {
  Q_OBJECT

 public:
  CorrelationDisplayWidget(const CorrelationMatrix& matrix, const QStringList& metricNames, CorrelationMode mode,
                           QWidget* parent = nullptr);
  CorrelationHeatmapWidget* heatmap() const { return heatmap_; }

 private:
  CorrelationHeatmapWidget* heatmap_ = nullptr;
};

}  // namespace vadavuv::ui
