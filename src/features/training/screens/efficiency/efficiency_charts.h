#pragma once

#include "features/training/efficiency/efficiency_types.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::training {

// Status colours shared by the efficiency views.
inline const QColor kEfficiencyGood = QColor::fromRgba(0xFF22C55E);
inline const QColor kEfficiencyBad = QColor::fromRgba(0xFFEF4444);
inline const QColor kEfficiencyWarning = QColor::fromRgba(0xFFF59E0B);
inline const QColor kEfficiencyNeutral = QColor::fromRgba(0xFF6B7280);

// One bar per band with the chosen factor (speed per beat when any band has it, else power
// per beat), labelled "min-max"; the optimal band is green. Empty (no chart) without bars.
class ZoneDistributionChart : public QWidget {
  Q_OBJECT
 public:
  ZoneDistributionChart(const std::vector<ZoneDataPoint>& zones, const QString& valueLabel, int height,
                        QWidget* parent = nullptr);
  ui::ChartView* chart() const { return chart_; }

 private:
  ui::ChartView* chart_ = nullptr;
};

// The daily factor as a line over dates ("dd.MM.yyyy" labels); no chart without points.
class EfficiencyTrendChart : public QWidget {
  Q_OBJECT
 public:
  EfficiencyTrendChart(const std::vector<EfficiencyTrendPoint>& points, const QString& title,
                       const QString& valueLabel, int height, QWidget* parent = nullptr);
  ui::ChartView* chart() const { return chart_; }

 private:
  ui::ChartView* chart_ = nullptr;
};

// Labelled bars (category charts: the early and late halves, say).
ui::ChartView* buildLabelledBarChart(const QStringList& labels, const std::vector<double>& values,
                                     const std::vector<QColor>& colors, const QString& valueLabel, int height,
                                     QWidget* parent);

}  // namespace vadavuv::training
