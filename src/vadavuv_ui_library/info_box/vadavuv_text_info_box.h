#pragma once

#include <QWidget>

class QLabel;

namespace vadavuv::ui {

// A framed note: optional bold title, 8 px gap, then the text in the small body style.
class VadavuvTextInfoBox : public QWidget {
  Q_OBJECT

 public:
  VadavuvTextInfoBox(const QString& title, const QString& text, QWidget* parent = nullptr);

  QLabel* titleLabel() const { return title_; }
  QLabel* textLabel() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyTheme();

  QLabel* title_ = nullptr;
  QLabel* text_ = nullptr;
};

}  // namespace vadavuv::ui
