#pragma once

#include <QColor>
#include <QWidget>

#include "vadavuv_ui_library/utils/rounded_surface.h"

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
  RoundedSurface surface_;
};

// The 40 × 4 drag handle of sheets.
QWidget* makeDragHandle(QColor colour, int above, int below, QWidget* parent = nullptr);

}  // namespace vadavuv::ui
