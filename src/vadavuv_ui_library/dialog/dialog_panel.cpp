#include "vadavuv_ui_library/dialog/dialog_panel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vadavuv::ui {

void DialogPanel::setLook(QColor fill, double radius, bool topOnly, QColor border) {
  fill_ = fill;
  radius_ = radius;
  topOnly_ = topOnly;
  border_ = border;
  update();
}

void DialogPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (topOnly_) r.adjust(0, 0, 0, radius_ + 1);
  QPainterPath path;
  path.addRoundedRect(r, radius_, radius_);
  p.setClipRect(rect());
  p.setPen(border_.alpha() ? QPen(border_, 1) : Qt::NoPen);
  p.setBrush(fill_);
  p.drawPath(path);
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
