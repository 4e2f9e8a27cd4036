#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace vadavuv::ui {

// A label over a linear progress bar; a value of 0 (or NaN) shows the moving bar.
class VadavuvProgressIndicator : public QWidget {
  Q_OBJECT

 public:
  VadavuvProgressIndicator(const QString& label, double value, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  void setValue(double fraction);
  QProgressBar* bar() const { return bar_; }
  QLabel* label() const { return label_; }

 private:
  void applyTheme();

  QLabel* label_;
  QProgressBar* bar_;
};

}  // namespace vadavuv::ui
