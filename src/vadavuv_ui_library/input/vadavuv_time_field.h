#pragma once

#include <QTime>
#include <QWidget>

class QSpinBox;

namespace vadavuv::ui {

// An hours : minutes : seconds field with bounds per part; seconds can be hidden.
class VadavuvTimeField : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvTimeField(QTime time = QTime(0, 0), bool showSeconds = true, QWidget* parent = nullptr);

  QTime time() const;
  void setTime(const QTime& time);
  // The parts' names as a screen reader reads them ("Hours", "Minutes", "Seconds" until set);
  // the screen passes them in its language. The parts keep their object names.
  void setPartNames(const QString& hours, const QString& minutes, const QString& seconds);

 Q_SIGNALS:
  void timeChanged(const QTime& time);

 private:
  QSpinBox* hours_;
  QSpinBox* minutes_;
  QSpinBox* seconds_;
};

}  // namespace vadavuv::ui
