#pragma once

#include "features/training/load/form_category.h"

#include <QColor>
#include <QDate>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::training {
struct TrainingLoadData;
struct TrainingLoadSnapshot;
}

namespace vadavuv::home {

// What the training-load pane shows: today's fitness, fatigue and form, the form of the last
// seven days with training, its projection and the year's peak fitness.
struct PmcData {
  double fitness = 0;
  double fatigue = 0;
  double form = 0;
  std::vector<double> formHistory;
  double projectedForm7d = 0;
  double projectedForm14d = 0;
  double peakFitness = 0;
  std::optional<QDate> peakDate;

  // Whole days from the peak to `today`; none without a peak.
  std::optional<qint64> daysSincePeak(const QDate& today) const;
};

PmcData computePmcData(const training::TrainingLoadSnapshot& today, const training::TrainingLoadData& series);

QString formCategoryLabel(training::FormCategory category);
QColor formCategoryQColor(training::FormCategory category);
// One decimal, "+" in front of 0 and above: "+0.0", "-3.2".
QString formatFormValue(double tsb);
// "+5 (Neutral)": no decimals, the category of the unrounded value.
QString formatProjection(double tsb);
// Within 2 CTL of the peak.
bool isAtPeak(const PmcData& data);
// "At peak fitness (52 CTL)" or "Peak fitness: 52 CTL · 12d ago".
QString peakFitnessText(const PmcData& data, const QDate& today);
// The projection's lead-in: "+7d ", in Finnish "+7 pv ".
QString projectionDaysText(int days);

// The sparkline in a w × h box: the zero line's y when the values cross zero, and the points.
struct SparklineGeometry {
  std::optional<double> zeroLineY;
  std::vector<QPointF> points;
};
SparklineGeometry sparklineGeometry(const std::vector<double>& values, double w, double h);

}  // namespace vadavuv::home
