#include "vadavuv_ui_library/dialog/dialog_panel.h"

#include "vadavuv_ui_library/utils/rounded_outline.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::ui {

void DialogPanel::setLook(QColor fill, double radius, bool topOnly, QColor border) {
  fill_ = fill;
  radius_ = radius;
  topOnly_ = topOnly;
  border_ = border;
  tile_ = QImage();
  update();
}

QRegion DialogPanel::opaqueRegion() const {
  const int m = roundedCornerReach(radius_);
  if (fill_.alpha() < 255 || width() <= 2 * m || height() <= 2 * m) return {};
  QRegion inside(m, 1, width() - 2 * m, height() - 2);
  return inside.united(QRect(1, m, width() - 2, height() - 2 * m));
}

void DialogPanel::paintPath(QPainter& p, QSize size) const {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
  if (topOnly_) r.adjust(0, 0, 0, radius_ + 1);
  QPainterPath path;
  path.addRoundedRect(r, radius_, radius_);
  p.setPen(border_.alpha() ? QPen(border_, 1) : Qt::NoPen);
  p.setBrush(fill_);
  p.drawPath(path);
}

// The straight stretches of the rounded outline are the same pixels all along, so a tile of
// the corners and one pixel between them gives the whole look: copies of its pieces and one
// fill, each within a single rectangle of the repainted region. A whole panel drawn as one
// antialiased path is split into pieces for the raster engine's thread pool, and a busy machine
// kept the window waiting for them.
void DialogPanel::paintFromTile(QPainter& p) {
  const int m = roundedCornerReach(radius_);
  const qreal dpr = devicePixelRatioF();
  if (tile_.isNull() || !qFuzzyCompare(tile_.devicePixelRatio(), dpr)) {
    const int side = 2 * m + 1;
    tile_ = QImage(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
    tile_.setDevicePixelRatio(dpr);
    tile_.fill(Qt::transparent);
    QPainter tp(&tile_);
    paintPath(tp, QSize(side, side));
  }
  const int w = width(), h = height();
  const int t = 2 * m + 1;
  // Source rectangles in the tile's pixels, targets in the panel's.
  const auto piece = [&](QRect target, QRect source) {
    if (target.isEmpty()) return;
    p.drawImage(QRectF(target), tile_, QRectF(QRectF(source).topLeft() * dpr, QSizeF(source.size()) * dpr));
  };
  piece({0, 0, m, m}, {0, 0, m, m});
  piece({w - m, 0, m, m}, {t - m, 0, m, m});
  piece({0, h - m, m, m}, {0, t - m, m, m});
  piece({w - m, h - m, m, m}, {t - m, t - m, m, m});
  piece({m, 0, w - 2 * m, m}, {m, 0, 1, m});
  piece({m, h - m, w - 2 * m, m}, {m, t - m, 1, m});
  piece({0, m, m, h - 2 * m}, {0, m, m, 1});
  piece({w - m, m, m, h - 2 * m}, {t - m, m, m, 1});
  p.fillRect(QRect(m, m, w - 2 * m, h - 2 * m), tile_.pixelColor(QPoint(m, m) * dpr));
}

void DialogPanel::paintEvent(QPaintEvent* event) {
  if (!fill_.alpha() && !border_.alpha()) return;
  QPainter p(this);
  const int m = roundedCornerReach(radius_);
  const qreal dpr = devicePixelRatioF();
  // A fractional pixel ratio has no whole pixel between the corners to copy.
  const bool tiled = width() > 2 * m && height() > 2 * m && qFuzzyCompare(dpr, std::round(dpr));
  for (const QRect& r : event->region()) {
    p.setClipRect(r);
    if (tiled) {
      paintFromTile(p);
    } else {
      p.save();
      paintPath(p, size());
      p.restore();
    }
  }
}

namespace {

class Handle : public QWidget {
 public:
  Handle(QColor c, QWidget* parent) : QWidget(parent), colour_(c) { setFixedSize(40, 4); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour_);
    p.drawRoundedRect(rect(), 2, 2);
  }

 private:
  QColor colour_;
};

}  // namespace

QWidget* makeDragHandle(QColor colour, int above, int below, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("dragHandle"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, above, 0, below);
  layout->addWidget(new Handle(colour, box), 0, Qt::AlignHCenter);
  return box;
}

}  // namespace vadavuv::ui
