/*
 * Draws a matrix of correlation coefficients as a coloured grid with labels, numbers, tooltips and
 * a colour legend. The free functions turn a value or name into a size, colour or text without
 * touching the widget. Layout rests on one cell size derived from the width: heightForWidth,
 * gridRect, cellAt and paintEvent all use it, so a change to the geometry has to be made in all of
 * them. NaN stands for "no coefficient" throughout.
 */
#include "vadavuv_ui_library/vadavuv_widgets/graph/correlation_heatmap_widget.h"

#include "l10n/number_format.h"
#include "l10n/texts/graph_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui {

namespace correlation_heatmap {

// Keeps 64 px back, then divides the rest. With limits 32 and 64, a width of 384 gives 32 px cells
// for 10 names and 64 px cells for 5. Zero names would divide by zero, and std::clamp requires
// minCell not to exceed maxCell.
double cellSize(int names, double width, double minCell, double maxCell) {
  if (names <= 0) return minCell;
  return std::clamp((width - 64.0) / names, minCell, maxCell);
}

// 15 characters stay whole; 16 or more become the first 12 and three dots, again 15.
QString labelOf(const QString& name) { return name.size() > 15 ? name.left(12) + QStringLiteral("...") : name; }

// Only the size counts, so -0.65 is strong just like 0.65. A limit belongs to the stronger band:
// exactly 0.8 is very strong.
QString strengthOf(double v) {
  const double a = std::abs(v);
  using l10n::GraphText;
  if (a >= 0.8) return l10n::uiText(GraphText::correlationVeryStrong);
  if (a >= 0.6) return l10n::uiText(GraphText::correlationStrong);
  if (a >= 0.4) return l10n::uiText(GraphText::correlationModerate);
  if (a >= 0.2) return l10n::uiText(GraphText::correlationWeak);
  return l10n::uiText(GraphText::correlationVeryWeak);
}

QColor colorOf(double v, bool dark) {
  // Tested first, because a NaN would pass through the clamp and cannot be rounded to a channel
  // value. The grey is translucent, so the background shows through.
  if (std::isnan(v)) {
    QColor grey(Qt::gray);
    grey.setAlphaF(dark ? 0.15f : 0.20f);
    return grey;
  }
  const double t = std::clamp(std::abs(v), 0.0, 1.0);
  const QColor end = v >= 0 ? QColor::fromRgba(dark ? 0xFFD94A4A : 0xFFD55B5B)
                            : QColor::fromRgba(dark ? 0xFF4A90D9 : 0xFF5B9BD5);
  const QColor start = dark ? QColor::fromRgba(0xFF2A2A2E) : QColor(Qt::white);
  // Each channel moves in a straight line from the neutral colour at 0 to the end colour at 1 or
  // -1. In the light theme -0.5 lies halfway between white and the blue: red 173, green 205, blue
  // 234.
  const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(start.red(), end.red()), mix(start.green(), end.green()), mix(start.blue(), end.blue()),
                mix(start.alpha(), end.alpha()));
}

// Empty text for NaN tells event() to hide the tooltip. On the diagonal the name alone is enough,
// since a series is compared with itself.
QString tooltipOf(const QString& row, const QString& column, double v) {
  if (std::isnan(v)) return {};
  if (row == column) return row;
  return l10n::uiText(l10n::GraphText::correlationVersus).arg(row, column) + QStringLiteral("\nr = ") + l10n::formatFixed(v, 3) +
         QStringLiteral("\n") + strengthOf(v) + QStringLiteral(" ") +
         l10n::uiText(v > 0 ? l10n::GraphText::correlationPositive : l10n::GraphText::correlationNegative);
}

// Looks up the ordered pair only; the mirrored entry is not tried, so the matrix must hold both
// directions for both cells to show a value.
double valueAt(const CorrelationMatrix& matrix, const QString& row, const QString& column) {
  const auto r = matrix.find(row);
  if (r == matrix.end()) return std::numeric_limits<double>::quiet_NaN();
  const auto c = r->second.find(column);
  return c == r->second.end() ? std::numeric_limits<double>::quiet_NaN() : c->second;
}

}  // namespace correlation_heatmap

namespace {
constexpr int kPadding = 8;
constexpr int kHeatmapHeaderHeight = 24;
constexpr int kLabelRowHeight = 40;
// The legend begins 6 px below the grid and its texts are 18 px high, which fits in these 28 px.
constexpr int kLegendHeight = 28;
}  // namespace

CorrelationHeatmapWidget::CorrelationHeatmapWidget(CorrelationMatrix matrix, QStringList metricNames,
                                                   double minCellSize, double maxCellSize, QWidget* parent)
    : QWidget(parent), matrix_(std::move(matrix)), names_(std::move(metricNames)), minCell_(minCellSize),
      maxCell_(maxCellSize) {
  setObjectName(QStringLiteral("correlationHeatmap"));
  setMouseTracking(true);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Lets a layout ask heightForWidth, as the grid gets taller when wider cells are possible.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

double CorrelationHeatmapWidget::currentCellSize() const {
  return correlation_heatmap::cellSize(static_cast<int>(names_.size()), width() - 2 * kPadding, minCell_, maxCell_);
}

// Works from the width passed in, since layouts ask about widths the widget does not have yet. For
// 416 px, five names and cells of 32 to 64: the cell is 64 and the height 16 + 24 + 40 + 320 + 28
// = 428.
int CorrelationHeatmapWidget::heightForWidth(int width) const {
  if (isEmptyState()) return 2 * kPadding + 24;
  const double cell = correlation_heatmap::cellSize(static_cast<int>(names_.size()), width - 2 * kPadding, minCell_, maxCell_);
  // Rows follow the cell size, so the grid is n cells and the label row high.
  return static_cast<int>(std::ceil(2 * kPadding + kHeatmapHeaderHeight + kLabelRowHeight + names_.size() * cell + kLegendHeight));
}

QSize CorrelationHeatmapWidget::sizeHint() const {
  const int w = 400;
  return {w, heightForWidth(w)};
}

QRectF CorrelationHeatmapWidget::gridRect(double cell) const {
  const double n = static_cast<double>(names_.size());
  // One column more than there are names, for the row labels. Five names at 64 px make 384, which
  // starts at 16 in a 416 px widget.
  const double w = (n + 1) * cell;
  const double left = (width() - w) / 2.0;
  return {left, static_cast<double>(kPadding + kHeatmapHeaderHeight), w, kLabelRowHeight + n * cell};
}

// Gives row, then column, or -1 for both when the point is on a label or outside the cells.
std::pair<int, int> CorrelationHeatmapWidget::cellAt(const QPoint& point) const {
  if (isEmptyState()) return {-1, -1};
  const double cell = currentCellSize();
  const QRectF grid = gridRect(cell);
  const double x = point.x() - grid.left() - cell;
  const double y = point.y() - grid.top() - kLabelRowHeight;
  // Has to precede the casts: they cut towards zero, so a point just left of the first cell would
  // otherwise count as column 0.
  if (x < 0 || y < 0) return {-1, -1};
  const int c = static_cast<int>(x / cell);
  const int r = static_cast<int>(y / cell);
  if (r >= names_.size() || c >= names_.size()) return {-1, -1};
  return {r, c};
}

bool CorrelationHeatmapWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const auto [r, c] = cellAt(help->pos());
    QString text;
    // cellAt sets both numbers to -1 together, so testing the row is enough.
    if (r >= 0) {
      text = correlation_heatmap::tooltipOf(names_[r], names_[c],
                                            correlation_heatmap::valueAt(matrix_, names_[r], names_[c]));
    }
    if (text.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), text, this);
    return true;
  }
  return QWidget::event(event);
}

void CorrelationHeatmapWidget::paintEvent(QPaintEvent*) {
  const auto& theme = currentTheme();
  const bool dark = theme.isDark();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(theme.colorScheme.outlineVariant, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  QFont label = theme.labelSmall.font();
  const QColor textColor = theme.colorScheme.onSurface;
  if (isEmptyState()) {
    QFont italic = theme.bodySmall.font();
    italic.setItalic(true);
    p.setFont(italic);
    p.setPen(theme.colorScheme.onSurfaceVariant);
    p.drawText(rect(), Qt::AlignCenter, l10n::uiText(l10n::GraphText::correlationNoData));
    return;
  }
  const double cell = currentCellSize();
  const QRectF grid = gridRect(cell);
  QFont header = theme.titleSmall.font();
  p.setFont(header);
  p.setPen(textColor);
  p.drawText(QRectF(kPadding, kPadding, width() - 2 * kPadding, kHeatmapHeaderHeight), Qt::AlignCenter,
             l10n::uiText(l10n::GraphText::correlationTitle));

  p.setFont(label);
  const auto drawLabel = [&](const QRectF& box, const QString& name) {
    const QString shown = correlation_heatmap::labelOf(name);
    const QFontMetrics fm(label);
    // Two lines at most; what still does not fit ends in an ellipsis.
    QString text = shown;
    if (fm.horizontalAdvance(shown) > box.width()) {
      // The name is split in the middle and each half shortened on its own: 15 characters become 7
      // and 8. At least one character goes on the first line.
      const int cut = std::max(1, static_cast<int>(shown.size() / 2));
      text = fm.elidedText(shown.left(cut), Qt::ElideRight, static_cast<int>(box.width())) + QLatin1Char('\n') +
             fm.elidedText(shown.mid(cut), Qt::ElideRight, static_cast<int>(box.width()));
    }
    p.setPen(textColor);
    p.drawText(box, Qt::AlignCenter, text);
  };
  const int n = static_cast<int>(names_.size());
  for (int c = 0; c < n; ++c) drawLabel(QRectF(grid.left() + (c + 1) * cell, grid.top(), cell, kLabelRowHeight), names_[c]);
  QFont number = label;
  number.setBold(true);
  // Narrow cells get smaller digits, as the two decimals and a minus sign must share less than 40
  // px.
  if (cell < 40) number.setPixelSize(9);
  for (int r = 0; r < n; ++r) {
    const double top = grid.top() + kLabelRowHeight + r * cell;
    drawLabel(QRectF(grid.left(), top, cell, cell), names_[r]);
    for (int c = 0; c < n; ++c) {
      const QRectF box(grid.left() + (c + 1) * cell, top, cell, cell);
      const double v = correlation_heatmap::valueAt(matrix_, names_[r], names_[c]);
      p.setPen(Qt::NoPen);
      p.setBrush(correlation_heatmap::colorOf(v, dark));
      // Inset by 1 px on each side, which leaves a 2 px gap between neighbouring cells.
      p.drawRect(box.adjusted(1, 1, -1, -1));
      p.setFont(number);
      if (std::isnan(v)) {
        p.setPen(theme.colorScheme.onSurfaceVariant);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("-"));
      } else {
        const QColor bg = correlation_heatmap::colorOf(v, dark);
        // Weighted brightness of the cell colour picks the text colour. White gives 1.0 and black
        // text; the light theme's full red gives about 0.46 and white text.
        const double lum = 0.2126 * bg.redF() + 0.7152 * bg.greenF() + 0.0722 * bg.blueF();
        p.setPen(lum > 0.5 ? Qt::black : Qt::white);
        p.drawText(box, Qt::AlignCenter, l10n::formatFixed(v, 2));
      }
      // drawLabel measures with the label font but does not set it, so it must be back in the
      // painter before the next row's label.
      p.setFont(label);
    }
  }
  // The legend: -1 … +1 over the colours of -1, -0.5, 0, 0.5 and 1.
  const double legendTop = grid.bottom() + 6;
  const QFontMetrics fm(label);
  // At most 200 px wide; the 60 px held back leave 30 on each side for the end labels. A 240 px
  // widget gets a bar of 164.
  const double barWidth = std::min(200.0, width() - 2.0 * kPadding - 60);
  const double barLeft = (width() - barWidth) / 2.0;
  QLinearGradient gradient(barLeft, 0, barLeft + barWidth, 0);
  // The middle stop matters: blending straight from -1 to 1 would skip the neutral colour that
  // cells near 0 have.
  for (int i = 0; i <= 4; ++i) gradient.setColorAt(i / 4.0, correlation_heatmap::colorOf(-1.0 + i * 0.5, dark));
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawRoundedRect(QRectF(barLeft, legendTop + 4, barWidth, 10), 3, 3);
  p.setPen(textColor);
  p.drawText(QRectF(barLeft - 30, legendTop, 26, 18), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("-1"));
  p.drawText(QRectF(barLeft + barWidth + 4, legendTop, 26, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("+1"));
}

CorrelationDisplayWidget::CorrelationDisplayWidget(const CorrelationMatrix& matrix, const QStringList& metricNames,
                                                   CorrelationMode mode, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("correlationDisplay"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (mode == CorrelationMode::none) {
    // Without a display mode the widget takes no room and no heatmap is created; the other modes
    // get cells of 32 to 64 px.
    setFixedSize(0, 0);
    return;
  }
  heatmap_ = new CorrelationHeatmapWidget(matrix, metricNames, 32, 64, this);
  layout->addWidget(heatmap_);
}

}  // namespace vadavuv::ui

#include "moc_correlation_heatmap_widget.cpp"
