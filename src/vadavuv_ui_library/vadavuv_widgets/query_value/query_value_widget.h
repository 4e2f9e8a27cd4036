#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace vadavuv::ui {

// The stat card's number, large and centred, formatted by its metric, with the count of data
// points under it. The tile's frame draws the title.
class QueryValueWidget : public QWidget {
  Q_OBJECT

 public:
  struct Values {
    std::optional<double> value;
    QString metric;
    QString title;
    std::optional<qint64> dataPointCount;
    bool useImperialUnits = false;
  };

  explicit QueryValueWidget(Values values, QWidget* parent = nullptr);

  void setValues(Values values);
  const Values& values() const { return values_; }

  // "--" without a value; by the metric's format with one, else with one decimal.
  static QString valueTextFor(const Values& values);
  QString valueText() const;
  // "(N data points)", or empty without a count.
  QString countText() const;
  QLabel* valueLabel() const { return value_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyTheme();
  void fitValue();

  Values values_;
  QLabel* value_;
  QLabel* count_;
};

}  // namespace vadavuv::ui
