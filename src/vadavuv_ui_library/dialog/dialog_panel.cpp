/*
 * Paints a dialog's rounded panel through the RoundedSurface it holds, which also answers which
 * part of the panel is opaque, and builds the drag handle of a sheet as a small pill in a padded
 * box.
 */
#include "vadavuv_ui_library/dialog/dialog_panel.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vadavuv::ui {

void DialogPanel::setLook(QColor fill, double radius, bool topOnly, QColor border) {
  surface_.setLook(fill, radius, topOnly, border);
  update();
}

QRegion DialogPanel::opaqueRegion() const { return surface_.opaqueRegion(size()); }

void DialogPanel::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  surface_.paint(p, size(), event->region(), devicePixelRatioF());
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

// The layout and the handle belong to the box through Qt's parent links. Without a parent, the
// caller has to own the box.
QWidget* makeDragHandle(QColor colour, int above, int below, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("dragHandle"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, above, 0, below);
  layout->addWidget(new Handle(colour, box), 0, Qt::AlignHCenter);
  return box;
}

}  // namespace vadavuv::ui
