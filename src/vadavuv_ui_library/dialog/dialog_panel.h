#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace vadavuv::ui {

// Rounded surface of a dialog or sheet; sheets round only the top corners.
class DialogPanel : public QWidget {
 public:
  explicit DialogPanel(QWidget* parent = nullptr) : QWidget(parent) {}
  void setLook(QColor fill, double radius, bool topOnly, QColor border = Qt::transparent);
  // Where the panel covers what lies under it whole (inside its outline and corners), in its
  // own coordinates; empty when its fill is see-through.
  QRegion opaqueRegion() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintPath(QPainter& p, QSize size) const;
  void paintFromTile(QPainter& p);

  QColor fill_;
  QColor border_;
  double radius_ = 12;
  bool topOnly_ = false;
  // The look drawn once at a small size (corners, one pixel of each edge and of the middle),
  // laid out piece by piece over the panel; made again after setLook or a new pixel ratio.
  QImage tile_;
};

// The 40 × 4 drag handle of sheets.
QWidget* makeDragHandle(QColor colour, int above, int below, QWidget* parent = nullptr);

}  // namespace vadavuv::ui
