#pragma once

#include <QStringList>
#include <QWidget>

namespace vadavuv::ui {

// A metric's name on a faint box of its domain's colour.
class VadavuvMetricChip : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvMetricChip(QString metric, double scale = 1.0, QWidget* parent = nullptr);
  QString metric() const { return metric_; }
  QColor color() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString metric_;
  double scale_;
};

// Chips that flow and wrap.
class VadavuvMetricChipList : public QWidget {
  Q_OBJECT

 public:
  VadavuvMetricChipList(const QStringList& variables, double scale = 1.1, int spacing = 6, int runSpacing = 6,
                        QWidget* parent = nullptr);
};

}  // namespace vadavuv::ui
