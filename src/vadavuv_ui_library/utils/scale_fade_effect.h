#pragma once

#include <QGraphicsEffect>

namespace vadavuv::ui {

// Draws a widget (with its children) faded and scaled about the bottom centre of its box, for
// faces that grow in or shrink away. At full opacity and size it draws the widget untouched.
class ScaleFadeEffect : public QGraphicsEffect {
  Q_OBJECT

 public:
  explicit ScaleFadeEffect(QObject* parent = nullptr);

  double opacity() const { return opacity_; }
  double scale() const { return scale_; }
  void setOpacity(double opacity);
  void setScale(double scale);

 protected:
  void draw(QPainter* painter) override;

 private:
  double opacity_ = 1.0;
  double scale_ = 1.0;
};

}  // namespace vadavuv::ui
