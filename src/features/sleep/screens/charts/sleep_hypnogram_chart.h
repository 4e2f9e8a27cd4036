#pragma once

#include "data/duckdb/sleep/sleep_samples.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QLabel;

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::sleep {

class SleepChartsController;

// One minute of a hypnogram and the stage in force then.
struct SleepStageMinute {
  QDateTime time;
  duck::SleepPhase phase = duck::SleepPhase::awake;
};

// One point per minute from the first entry to the last (both included), each taking the stage
// of the last entry at or before it. Entries need not lie on a whole-minute grid (a 90-second
// offset, a point at 23:00:17): a stage starts at the first minute at or after its entry.
// Entries more than an hour outside the night's start and end are dropped (and logged with the
// night's name); without a start the points stop after two days' worth of minutes.
std::vector<SleepStageMinute> hypnogramMinutes(const std::map<QDateTime, duck::SleepPhase>& hypnogram,
                                               const QDateTime& nightStart = {}, const QDateTime& nightEnd = {},
                                               const QString& nightName = {});

// The stage's band on the chart (Awake 0, REM 1, Light 2, Deep 3), label and mark colour.
double hypnogramBand(duck::SleepPhase phase);
QString hypnogramStageName(duck::SleepPhase phase);
QColor hypnogramStageColor(duck::SleepPhase phase);
// "Deep (02:13)": the stage and the minute of a trackball position.
QString hypnogramTrackballLabel(const SleepStageMinute& minute);

// A night's hypnogram as minute marks from band - 0.4 to band + 0.4 in each stage's colour, on a
// clock-time axis; its trackball moves with the night's other charts through the controller.
class SleepHypnogramChart : public QWidget {
  Q_OBJECT

 public:
  // The night's start and end bound what is drawn (see hypnogramMinutes).
  SleepHypnogramChart(const std::map<QDateTime, duck::SleepPhase>& hypnogram, const QDateTime& nightStart,
                      const QDateTime& nightEnd, QString chartId, SleepChartsController* controller,
                      QWidget* parent = nullptr);

  const QString& chartId() const { return chartId_; }
  // Null when there is nothing to draw.
  ui::ChartView* chart() const { return chart_; }
  const std::vector<SleepStageMinute>& minutes() const { return minutes_; }

 private:
  QString chartId_;
  std::vector<SleepStageMinute> minutes_;
  ui::ChartView* chart_ = nullptr;
};

}  // namespace vadavuv::sleep
