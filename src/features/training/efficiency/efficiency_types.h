#pragma once

#include "utils/date_time.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::training {

// One output sample (speed or power) with the heart rate matched to it.
struct EfficiencyRatioSample {
  DateTime time;
  double heartRate = 0.0;
  double value = 0.0;
};

// Output per beat of the first and second half, and how far it fell: positive means the heart
// rate drifted up relative to the output.
struct EfficiencyDecouplingResult {
  double firstHalfRatio = 0.0;
  double secondHalfRatio = 0.0;
  double decouplingPercent = 0.0;
};

// A session's figures. hrPaceFactor is speed (km/h) per bpm, hrPowerFactor watts per bpm;
// both grow with fitness. runningEconomy repeats hrPaceFactor.
struct EfficiencyMetrics {
  std::optional<double> hrPaceFactor;
  std::optional<double> hrPowerFactor;
  std::optional<double> decoupling;
  std::optional<double> runningEconomy;
};

struct RelativeDriftDataPoint {
  DateTime time;
  double elapsedSeconds = 0.0;
  double powerPercentFtp = 0.0;
  double hrPercentMax = 0.0;
};

struct RelativeDriftDecouplingResult {
  std::vector<RelativeDriftDataPoint> points;  // smoothed, in time order
  double finalPowerPercent = 0.0;
  double finalHrPercent = 0.0;
  double drift = 0.0;  // finalHrPercent - finalPowerPercent, percentage points
};

enum class EfficiencyTrendDirection { improving, stable, declining, insufficientData };
QString toString(EfficiencyTrendDirection direction);

struct EfficiencyTrendPoint {
  DateTime date;
  double value = 0.0;
};

struct EfficiencyTrendAnalysis {
  EfficiencyTrendDirection direction = EfficiencyTrendDirection::insufficientData;
  double changePercent = 0.0;
};

enum class EfficiencyRecommendationType { breakthrough, declineWarning, decouplingAlert };
QString toString(EfficiencyRecommendationType type);

struct EfficiencyRecommendation {
  EfficiencyRecommendationType type = EfficiencyRecommendationType::breakthrough;
  QString title;    // English, as the rule words it
  QString message;  // English, with `percent` at one decimal and a point
  double percent = 0.0;  // the change or the decoupling the message gives, in percent
};

// The 10-bpm band of average heart rate whose sessions were the most efficient.
struct OptimalZoneResult {
  int minBpm = 0;
  int maxBpm = 0;
  int sessionCount = 0;
  double confidence = 0.0;  // sessionCount / 30, clamped to 0..1
  QString zoneLabel() const;
};

struct ZoneDataPoint {
  int minBpm = 0;
  int maxBpm = 0;
  std::optional<double> avgPaceFactor;
  std::optional<double> avgPowerFactor;
  bool isOptimal = false;
};

struct ZoneComparisonResult {
  std::optional<OptimalZoneResult> allTime;
  std::optional<OptimalZoneResult> recent;
};

}  // namespace vadavuv::training
