#include "features/training/screens/components/zone_graph/zone_graph.h"

#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

constexpr double kBarWidth = 0.7;
constexpr qreal kCornerRadius = 4;

// The bars with their labels on a category axis, the first zone at the bottom; the value axis
// (0 to 100 %) is not drawn and cuts longer bars off.
class ZoneBarChart : public QWidget {
 public:
  ZoneBarChart(const std::vector<ZoneBar>& bars, QWidget* parent) : QWidget(parent), bars_(bars) {
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (bars_.empty()) return;
    const auto& theme = ui::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(theme.bodySmall.font());
    const QFontMetrics metrics(p.font());
    int labelWidth = 0;
    // A pixel to spare: eliding to the exact advance cuts the longest label.
    for (const auto& bar : bars_) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(bar.label) + 1);
    // Up to two thirds of a phone's narrow chart, so that a pace zone's range and unit are read.
    labelWidth = std::min(labelWidth + 8, width() * 2 / 3);
    const qreal row = qreal(height()) / qreal(bars_.size());
    // Labels that would overlap are hidden: show every n-th.
    const int every = std::max(1, int(std::ceil(metrics.height() / std::max<qreal>(row, 1))));
    const qreal plotWidth = std::max(0, width() - labelWidth);
    const QColor text = theme.bodySmall.color.isValid() ? theme.bodySmall.color : palette().color(QPalette::WindowText);
    for (std::size_t i = 0; i < bars_.size(); ++i) {
      const ZoneBar& bar = bars_[i];
      const qreal top = height() - row * qreal(i + 1);
      if (int(i) % every == 0) {
        p.setPen(text);
        p.drawText(QRectF(0, top, labelWidth - 8, row), Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(bar.label, Qt::ElideRight, labelWidth - 8));
      }
      const qreal length = std::clamp(bar.percentage, 0.0, 100.0) / 100.0 * plotWidth;
      if (length <= 0) continue;
      const qreal thickness = row * kBarWidth;
      QPainterPath path;
      path.addRoundedRect(QRectF(labelWidth, top + (row - thickness) / 2, length, thickness), kCornerRadius, kCornerRadius);
      p.fillPath(path, bar.color);
    }
  }

 private:
  std::vector<ZoneBar> bars_;
};

}  // namespace

QColor SimpleZoneColorScheme::barColor(int, bool dark) const {
  return dark ? QColor(Qt::white) : QColor(0, 0, 0, int(std::lround(0.87 * 255)));
}

QString zoneLine(const ZoneBar& bar) {
  return ui::printDuration(bar.duration) + QStringLiteral("  ") + QString::number(std::lround(bar.percentage)) +
         QLatin1Char('%');
}

ZoneGraph::ZoneGraph(std::vector<ZoneBar> bars, int height, QWidget* parent) : QWidget(parent), bars_(std::move(bars)) {
  setObjectName(QStringLiteral("zoneGraph"));
  setFixedHeight(height);
  if (bars_.empty()) return;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(new ZoneBarChart(bars_, this), 75);
  auto* list = new QWidget(this);
  list->setFixedWidth(100);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto& theme = ui::currentTheme();
  for (auto it = bars_.rbegin(); it != bars_.rend(); ++it) {
    auto* line = styledLabel(zoneLine(*it), theme.bodySmall, list);
    line->setObjectName(QStringLiteral("zoneLine"));
    line->setContentsMargins(0, 4, 0, 4);
    column->addWidget(line, 1, Qt::AlignLeft | Qt::AlignVCenter);
  }
  row->addWidget(list);
  // Eight power zones do not fit 160 px of lines: the graph grows so that none is cut off.
  setFixedHeight(std::max(height, column->sizeHint().height()));
}

QStringList ZoneGraph::lines() const {
  QStringList out;
  for (auto it = bars_.rbegin(); it != bars_.rend(); ++it) out << zoneLine(*it);
  return out;
}

}  // namespace vadavuv::training

#include "moc_zone_graph.cpp"
