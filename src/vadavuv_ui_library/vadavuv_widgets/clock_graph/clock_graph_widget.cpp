/*
 * Composes a clock drawing and a scrollable legend inside one tile and turns pointer movement over
 * the drawing into a time readout. Content enters through setContent, which stores it, derives
 * drawn_ from it, rebuilds the legend and places the children. The canvas holds no data of its
 * own: on each paint it asks its owner for a new painter built from drawn_, the current opacity
 * and the hover position. Fade steps and pointer moves therefore only change that shared state and
 * schedule a repaint.
 */
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_widget.h"

#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_kde.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>

#include <algorithm>

namespace vadavuv::ui {

namespace {
constexpr int kMargin = 8;

// Read from the theme on each call, so a repaint is enough for the drawing to follow a theme
// change.
QColor faceColor() { return currentTheme().isDark() ? Qt::white : Qt::black; }
}  // namespace

// The square holding the drawing; hover events feed the linear display's time readout.
class ClockGraphCanvas : public QWidget {
 public:
  explicit ClockGraphCanvas(ClockGraphWidget* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("clockGraphCanvas"));
    // Without tracking, Qt delivers move events only while a button is held down.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // From here on, coordinates start inside the margin. mouseMoveEvent subtracts the same margin,
    // so the two must change together or the hover position drifts from the drawing.
    p.translate(area.topLeft());
    if (owner_->usesLinearPainter()) {
      owner_->linearPainter().paint(p, area.size());
      // Drawn after the graph so that the box lies on top of it.
      if (owner_->hoverTime_ && owner_->hoverPosition_) drawTooltip(p);
    } else {
      owner_->circularPainter().paint(p, area.size());
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    owner_->hoverAt(e->position() - QPointF(kMargin, kMargin));
  }
  void leaveEvent(QEvent*) override { owner_->clearHover(); }

 private:
  void drawTooltip(QPainter& p) {
    const QString text = owner_->hoverText();
    QFont f;
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    p.setFont(f);
    const QFontMetrics fm(f);
    // Places the box up and to the left of the pointer: a hover at (100, 80) gives a top left
    // corner at (60, 45).
    const QPointF at = *owner_->hoverPosition_ + QPointF(-40, -35);
    const QRectF box(at, QSizeF(fm.horizontalAdvance(text) + 16, fm.height() + 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 204));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
  }

  ClockGraphWidget* owner_;
};

ClockGraphWidget::ClockGraphWidget(ClockGraphConfiguration configuration, std::vector<ClockGraphData> data,
                                   std::vector<ClockGraphLegendItem> legendItems, QWidget* parent)
    : QWidget(parent) {
  canvas_ = new ClockGraphCanvas(this);
  legendArea_ = new QScrollArea(this);
  legendArea_->setObjectName(QStringLiteral("clockGraphLegend"));
  legendArea_->setWidgetResizable(true);
  legendArea_->setFrameShape(QFrame::NoFrame);
  fade_ = new QVariantAnimation(this);
  fade_->setDuration(1000);
  fade_->setEasingCurve(QEasingCurve::InOutCubic);
  fade_->setStartValue(0.0);
  fade_->setEndValue(1.0);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    opacity_ = v.toDouble();
    canvas_->update();
  });
  connect(&ThemeController::instance(), &ThemeController::changed, this, [this] {
    // The legend's colours and fonts are fixed when it is built, so it has to be built again; the
    // canvas reads the theme while painting.
    rebuildLegend();
    canvas_->update();
  });
  // Needs the canvas and the legend area to exist already. The fade is started only here in the
  // constructor, so later setContent calls swap the content without fading in again.
  setContent(std::move(configuration), std::move(data), std::move(legendItems));
  fade_->start();
}

ClockGraphWidget::~ClockGraphWidget() = default;

void ClockGraphWidget::setContent(ClockGraphConfiguration configuration, std::vector<ClockGraphData> data,
                                  std::vector<ClockGraphLegendItem> legendItems) {
  configuration_ = std::move(configuration);
  data_ = std::move(data);
  legend_ = std::move(legendItems);
  // The order matters: relayout measures the legend that rebuildLegend has just made, so placing
  // first would use the height of the old one.
  rebuildDrawn();
  rebuildLegend();
  relayout();
  canvas_->update();
}

void ClockGraphWidget::rebuildDrawn() {
  drawn_ = data_;
  if (configuration_.showAverages) {
    // Averages are computed from data_, not from drawn_, so repeated calls never add them twice or
    // feed them back into the calculation.
    for (auto& avg : ClockGraphKDE::calculateAverages(data_)) drawn_.push_back(std::move(avg));
  }
}

// Linear mode without curves falls back to the circular painter, which can also draw ranges,
// points and clusters.
bool ClockGraphWidget::usesLinearPainter() const {
  return configuration_.displayMode == ClockGraphDisplayMode::linear &&
         !clockGraphItemsOf<ClockGraphKDECurve>(drawn_).empty();
}

ClockGraphPainter ClockGraphWidget::circularPainter() const {
  return ClockGraphPainter(configuration_, drawn_, opacity_, faceColor());
}

LinearClockGraphPainter ClockGraphWidget::linearPainter() const {
  // Passes on only curves and averages; other kinds of items in drawn_ do not reach the linear
  // display.
  return LinearClockGraphPainter(clockGraphItemsOf<ClockGraphKDECurve>(drawn_),
                                 clockGraphItemsOf<ClockGraphAverageIndicator>(drawn_), opacity_, faceColor(),
                                 hoverPosition_);
}

QStringList ClockGraphWidget::legendTexts() const {
  QStringList out;
  // The two-argument arg() replaces both places in one pass, so a percent sign in a variable name
  // is not taken for a placeholder.
  for (const auto& item : legend_) out << l10n::uiText(l10n::CommonText::clockLegendAverage).arg(item.variable, item.averageTime);
  return out;
}

namespace {

// One legend entry: a colour dot and its text.
class LegendDot : public QWidget {
 public:
  LegendDot(QColor color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(14, 14); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color_);
    p.setPen(QPen(withOpacity(currentTheme().colorScheme.outline, 0.3), 0.5));
    // Inset by half a pixel so that the outline stays inside the 14 pixel widget.
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
  }

 private:
  QColor color_;
};

}  // namespace

void ClockGraphWidget::rebuildLegend() {
  const auto& theme = currentTheme();
  // Has no parent until setWidget below takes ownership of it.
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("clockGraphLegendBox"));
  box->setStyleSheet(QStringLiteral("#clockGraphLegendBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
                         .arg(theme.colorScheme.surface.name(QColor::HexArgb),
                              withOpacity(theme.colorScheme.outline, 0.2).name(QColor::HexArgb)));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->setSpacing(4);
  // Runs parallel to legend_, so one index serves for both the colour and the text of a row.
  const QStringList texts = legendTexts();
  for (std::size_t i = 0; i < legend_.size(); ++i) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new LegendDot(QColor::fromRgba(legend_[i].color), box));
    auto* label = new QLabel(texts[static_cast<int>(i)], box);
    label->setFont(theme.labelSmall.font());
    label->setToolTip(texts[static_cast<int>(i)]);
    // Keeps the label from interpreting markup in a variable name.
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label, 1);
    column->addLayout(row);
  }
  // Takes up spare height so that the rows stay together at the top.
  column->addStretch(1);
  // The scroll area deletes the box it held before, so pointers to old rows must not be kept.
  legendArea_->setWidget(box);
  legendArea_->setVisible(!legend_.empty());
}


void ClockGraphWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

// Places the children by hand, as the widget has no layout; it must run after each change of size
// or legend.
void ClockGraphWidget::relayout() {
  const int W = width();
  const int H = height();
  const int S = std::max(0, std::min(W, H));
  // A 600 by 300 tile gets a 300 pixel clock on the left and a legend starting at x = 316, 284
  // wide, centred vertically and at most as high as the tile.
  if (W > H + 60) {  // side by side
    const int half = W / 2;
    const int side = std::min(S, half);
    canvas_->setGeometry((half - side) / 2, (H - side) / 2, side, side);
    if (!legend_.empty()) {
      const int h = std::min(H, legendHeight());
      legendArea_->setGeometry(half + 16, (H - h) / 2, std::max(0, W - half - 16), h);
    }
  } else {
    int band = W > 0 ? std::min(W, 320) : 280;
    // A tile shorter than the band and the legend gives the clock less room, not the legend:
    // the legend's averages went below the tile's edge.
    if (!legend_.empty() && H > 0) band = std::max(0, std::min(band, H - 8 - legendHeight()));
    const int side = std::min(band, W > 0 ? W : band);
    canvas_->setGeometry((W - side) / 2, 0, side, side);
    if (!legend_.empty()) legendArea_->setGeometry(0, band + 8, W, std::min(std::max(0, H - band - 8), legendHeight()));
  }
}

int ClockGraphWidget::legendHeight() const {
  // Zero until the first legend box has been set.
  return legendArea_->widget() ? legendArea_->widget()->sizeHint().height() + 2 : 0;
}

void ClockGraphWidget::hoverAt(const QPointF& position) {
  if (!usesLinearPainter()) return;
  const double S = std::min(canvas_->width(), canvas_->height());
  // Derived from the same curves that linearPainter passes on, so the readout follows the
  // displayed data.
  const auto window = LinearClockGraphPainter::calculateDisplayRange(clockGraphItemsOf<ClockGraphKDECurve>(drawn_));
  hoverTime_ = LinearClockGraphPainter::xToTime(window, position.x(), 0.1 * S, 0.9 * S);
  hoverPosition_ = position;
  canvas_->update();
}

void ClockGraphWidget::clearHover() {
  // Time and position are set and cleared as a pair; the canvas shows the tooltip only when both
  // are present.
  hoverTime_.reset();
  hoverPosition_.reset();
  canvas_->update();
}

QString ClockGraphWidget::hoverText() const {
  return hoverTime_ ? hoverTime_->toString(QStringLiteral("HH:mm")) : QString();
}

}  // namespace vadavuv::ui

#include "moc_clock_graph_widget.cpp"
