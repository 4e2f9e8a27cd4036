#pragma once

#include <QColor>
#include <QWidget>

namespace vadavuv::ui {

// Rounded surface of a dialog or sheet; sheets round only the top corners.
class DialogPanel : public QWidget {
 public:
  explicit DialogPanel(QWidget* parent = nullptr) : QWidget(parent) {}
  void setLook(QColor fill, double radius, bool topOnly, QColor border = Qt::transparent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  QColor border_;
  double radius_ = 12;
  bool topOnly_ = false;
};

// The 40 × 4 drag handle of sheets.
QWidget* makeDragHandle(QColor colour, int above, int below, QWidget* parent = nullptr);

}  // namespace vadavuv::ui
