#pragma once

#include <QColor>
#include <QWidget>

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui {

// Sports of training templates and planned sessions, in the planning model's order.
enum class WorkoutType { swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other };

// A planned session's sport as a coloured glyph of the icon font.
class SportTypeIcon : public QWidget {
  Q_OBJECT

 public:
  SportTypeIcon(WorkoutType sport, qreal size, QWidget* parent = nullptr);

  static QColor getDefaultColor(WorkoutType sport);
  static LucideIcon glyphFor(WorkoutType sport);
  WorkoutType sport() const { return sport_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WorkoutType sport_;
  qreal size_;
};

}  // namespace vadavuv::ui
