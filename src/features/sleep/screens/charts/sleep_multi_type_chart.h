#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QLabel;

namespace vadavuv::ui {
class ChartView;
class VadavuvTextFilterChip;
}  // namespace vadavuv::ui

namespace vadavuv::sleep {

struct Sleep;
class SleepChartsController;

// One sample of a variable ("hr", "hrv", "breathing"), in time order; heart rate and HRV of 0 or
// less and breathing below 0 are dropped.
struct SleepChartSample {
  QDateTime time;
  double value = 0.0;
};
std::vector<SleepChartSample> sleepChartSamples(const Sleep& sleep, const QString& variable);
// The mean of the finite samples; none without any.
std::optional<double> sleepChartAverage(const std::vector<SleepChartSample>& samples);
// A heart-rate or HRV average as a whole number, halves away from zero; the statistics table and
// the chart's box both write it so, so the two never disagree.
qint64 sleepWholeFigure(double average);
// "54 bpm", "62 ms", "10.0 bpm".
QString sleepChartAverageText(const QString& variable, double average);
QString sleepChartVariableName(const QString& variable);  // "Heart Rate", "HRV", "Breathing"
// The legend text of a variable's average line: "Heart Rate average".
QString sleepChartAverageName(const QString& variable);
QColor sleepChartVariableColor(const QString& variable, bool dark);
// An x label: "HH:mm" on the night's first day of the month, else the date pattern and " HH:mm".
QString sleepChartTimeLabel(const QDateTime& time, int firstDayOfMonth, const QString& datePattern);

inline constexpr const char* kSleepChartNoDataText = "No data available";

// A night's sample series over clock time, each with a dashed line at its average and a box of
// averages above; with more than one variable, chips hide and show them.
class SleepMultiTypeChart : public QWidget {
  Q_OBJECT

 public:
  SleepMultiTypeChart(const Sleep& sleep, QString chartId, SleepChartsController* controller, QStringList variables,
                      QWidget* parent = nullptr);

  const QString& chartId() const { return chartId_; }
  ui::ChartView* chart() const { return chart_; }
  // The variables drawn: available (samples present) and not hidden, in fixed order.
  QStringList shownVariables() const;
  const QStringList& hiddenVariables() const { return hidden_; }
  std::vector<ui::VadavuvTextFilterChip*> chips() const { return chips_; }
  void setVariableHidden(const QString& variable, bool hidden);

 private:
  void rebuild();

  QString chartId_;
  SleepChartsController* controller_;
  QStringList variables_;
  QStringList available_;
  QStringList hidden_;
  std::map<QString, std::vector<SleepChartSample>> samples_;
  int firstDay_ = 0;  // day of the month of the night's first sample
  ui::ChartView* chart_ = nullptr;
  QWidget* averagesBox_ = nullptr;
  std::vector<ui::VadavuvTextFilterChip*> chips_;
};

}  // namespace vadavuv::sleep
