#pragma once

#include <QColor>
#include <QWidget>

namespace vadavuv::training {

// A box with a fill, an optional 1 px border and rounded corners, for the page's tiles and cards.
class RoundedBox : public QWidget {
  Q_OBJECT

 public:
  RoundedBox(const QColor& fill, const QColor& border, qreal radius, QWidget* parent = nullptr);
  const QColor& fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_, border_;
  qreal radius_;
};

}  // namespace vadavuv::training
