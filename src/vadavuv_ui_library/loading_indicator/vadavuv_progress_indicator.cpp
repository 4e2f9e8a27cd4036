#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/wrapped_label.h"

namespace vadavuv::ui {

namespace {

// The style's thin bar, drawn here: a 1 px outline, the track and the value with a light inner
// edge; while indeterminate, stripes of the highlight's lighter shade move along the bottom
// row. The style draws its stripes as lines with a wide pen, which the raster engine hands to
// its thread pool in pieces and waits for: a busy machine held a dialog's repaint on each frame.
class LinearBar : public QProgressBar {
 public:
  explicit LinearBar(QWidget* parent) : QProgressBar(parent) {
    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, this, [this] {
      step_ = (step_ + 1) % kStripePeriod;
      update();
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline = palette().color(QPalette::Window).darker(140);
    const QColor highlight = palette().color(QPalette::Highlight);
    p.translate(0.5, 0.5);
    const QRect groove = rect().adjusted(0, 0, -1, -1);
    p.setPen(outline);
    p.setBrush(palette().color(QPalette::Base));
    p.drawRoundedRect(groove, 2, 2);

    // The inner top shadow: the pixels a line along the row would cover, filled.
    p.resetTransform();
    p.fillRect(QRect(1, 1, width() - 2, 1), QColor(0, 0, 0, 18));
    p.translate(0.5, 0.5);

    const bool indeterminate = maximum() == minimum();
    const double fraction = indeterminate ? 1.0 : double(value() - minimum()) / double(maximum() - minimum());
    const int filled = std::clamp(int(fraction * width()), 0, width());
    animate(indeterminate && stripesShow(highlight));
    if (filled <= 0) return;
    const bool complete = filled >= width();
    const QRect bar(0, 0, filled - 1, height() - 1);
    // The value's outline is the darker of the groove's and the highlight's own.
    const QColor highlightOutline = highlight.darker(140);
    const QColor barOutline = qGray(outline.rgb()) > qGray(highlightOutline.rgb()) ? highlightOutline : outline;
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, highlight.lighter(120));
    fill.setColorAt(1, highlight);
    p.save();
    // A part-filled bar ends square, its rounding cut off.
    if (!complete) p.setClipRect(bar.adjusted(-1, -1, -1, 1));
    p.setPen(barOutline);
    p.setBrush(fill);
    p.drawRoundedRect(complete ? bar : bar.adjusted(0, 0, 2, 0), 2, 2);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(kInnerEdge);
    p.drawRoundedRect(bar.adjusted(1, 1, -1, -1), 1, 1);
    p.resetTransform();
    if (!complete) {
      // The value's end: an edge in the highlight's outline and a faint shadow after it.
      p.fillRect(QRect(filled - 1, 1, 1, height() - 2), highlightOutline);
      p.fillRect(QRect(filled, 1, 1, height() - 2), QColor(0, 0, 0, 35));
    }
    if (!frames_.isActive()) return;
    const int row = height() - 2;
    p.setClipRect(QRect(1, row, width() - 2, 1));
    for (int x = step_ - kStripePeriod; x < width(); x += kStripePeriod) {
      p.fillRect(QRectF(x + 0.5, row, kStripePeriod / 2.0 - 0.5, 1), stripe(highlight));
    }
  }

  void hideEvent(QHideEvent* event) override {
    QProgressBar::hideEvent(event);
    animate(false);
  }

 private:
  static constexpr int kStripePeriod = 22;
  static constexpr QColor kInnerEdge{255, 255, 255, 50};

  static QColor stripe(QColor highlight) {
    QColor c = highlight.lighter(120);
    c.setAlpha(120);
    return c;
  }
  static QRgb over(QColor top, QRgb under) {
    const double a = top.alphaF();
    const auto mix = [a](int t, int u) { return int(std::lround(t * a + u * (1 - a))); };
    return qRgb(mix(top.red(), qRed(under)), mix(top.green(), qGreen(under)), mix(top.blue(), qBlue(under)));
  }
  // Stripes of a shade that blends into what they lie on (white on white) are not drawn, nor
  // the frames that would move them.
  static bool stripesShow(QColor highlight) {
    const QRgb under = over(kInnerEdge, highlight.rgb());
    return over(stripe(highlight), under) != under;
  }
  void animate(bool on) {
    if (on && !frames_.isActive() && isVisible()) frames_.start();
    if (!on) frames_.stop();
  }

  QTimer frames_;
  int step_ = 0;
};

}  // namespace

VadavuvProgressIndicator::VadavuvProgressIndicator(const QString& label, double value,
                                                   QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addSpacing(16);
  // A long status (an import's summary) wraps in a narrow window rather than being cut off.
  label_ = new WrappedLabel(label, this);
  column->addWidget(label_);
  column->addSpacing(8);
  bar_ = new LinearBar(this);
  bar_->setTextVisible(false);
  bar_->setFixedHeight(4);
  column->addWidget(bar_);
  setValue(value);
  applyTheme();
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          &VadavuvProgressIndicator::applyTheme);
}

void VadavuvProgressIndicator::setLabel(const QString& label) {
  if (label_->text() == label) return;
  label_->setText(label);
  // The label tells only this widget's own layout, which hears it after the layout holding this
  // widget has placed everything with the old height (and then places it all again).
  updateGeometry();
}

void VadavuvProgressIndicator::setValue(double fraction) {
  if (std::isnan(fraction) || fraction <= 0) {
    bar_->setRange(0, 0);  // indeterminate
    return;
  }
  const int value = int(std::lround(std::min(1.0, fraction) * 1000));
  if (bar_->maximum() == 1000 && bar_->value() == value) return;
  // The bar repaints its window at once on a visible change, in the middle of the caller's other
  // changes and before their layout (a second paint of the whole dialog on every import report);
  // with updates held it is drawn with them in the next frame.
  bar_->setUpdatesEnabled(false);
  bar_->setRange(0, 1000);
  bar_->setValue(value);
  bar_->setUpdatesEnabled(true);
}


void VadavuvProgressIndicator::applyTheme() {
  const VadavuvThemeData& t = currentTheme();
  label_->setFont(t.labelSmall.font());
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, t.labelSmall.color);
  label_->setPalette(p);
  QPalette bp = bar_->palette();
  bp.setColor(QPalette::Highlight, t.colorScheme.primary);
  bp.setColor(QPalette::Base, currentComponentKit().colors.muted);
  bp.setColor(QPalette::Window, currentComponentKit().colors.muted);
  bar_->setPalette(bp);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_progress_indicator.cpp"
