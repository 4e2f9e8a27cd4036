#pragma once

#include "features/training/power_curve/session_power_curve_data.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vadavuv::training {

class PowerCurveChart;
struct PowerCurveSeriesData;
class PowerUnitSwitch;

// One labelled figure above the power curve: "eFTP: 249 W".
class MetricPill : public QWidget {
 public:
  MetricPill(const QString& label, const QString& value, QWidget* parent = nullptr);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* label_;
  QLabel* value_;
};

// The details page's power curve: the session's curve beside its sport's all-time, 90-day and
// previous-season curves, with eFTP, CP and W' of the session's curve and a W / W/kg switch.
// Loads when created; a session without best efforts shows nothing (hasContent is false), a
// failed load shows its error.
class SessionPowerCurveSection : public QWidget {
  Q_OBJECT

 public:
  SessionPowerCurveSection(const QString& sessionId, const QString& sportType, double weightKg,
                           const SessionPowerCurveSource& source, QWidget* parent = nullptr);

  bool hasContent() const { return hasContent_; }
  const QString& errorText() const { return error_; }
  // The pills' texts in order ("eFTP: 249 W", "CP: 250 W", "W': 15000 J").
  QStringList metricTexts() const;
  PowerCurveChart* chart() const { return chart_; }

 private:
  void rebuildChart(bool perKilogram);

  SessionPowerCurveData data_;
  double weightKg_;
  bool hasContent_ = false;
  QString error_;
  std::vector<MetricPill*> pills_;
  QVBoxLayout* chartSlot_ = nullptr;
  PowerCurveChart* chart_ = nullptr;
};

// The four series the section draws, labelled and coloured; empty curves included.
std::vector<PowerCurveSeriesData> sessionPowerCurveSeries(const SessionPowerCurveData& data);

}  // namespace vadavuv::training
