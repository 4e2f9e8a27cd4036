#pragma once

#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace vadavuv::activity {

// One provider's activity summary of one day ("oura", "polar" or "garmin"); several providers of
// a day give several records. Times that carry seconds are seconds; integers a provider lacks are 0.
struct DailyActivity {
  QDateTime date;
  QString integration;
  qint64 steps = 0;
  qint64 stepsTarget = 0;
  qint64 caloriesActive = 0;
  qint64 caloriesTotal = 0;
  qint64 caloriesTarget = 0;
  qint64 sedentaryMetMinutes = 0;
  qint64 restingTime = 0;
  qint64 nonWearTime = 0;
  qint64 mediumActivityTime = 0;
  qint64 mediumActivityMetMinutes = 0;
  qint64 highActivityMetMinutes = 0;
  qint64 highActivityTime = 0;
  qint64 lowActivityTime = 0;
  qint64 lowActivityMetMinutes = 0;
  qint64 activeTimeMinutes = 0;
  qint64 inactivityAlerts = 0;
  qint64 equivalentWalkingDistanceMeters = 0;
  qint64 targetMeters = 0;
  qint64 sedentaryTime = 0;
  double averageMetMinutes = 0.0;
  qint64 score = 0;
  std::optional<double> averageHeartRate;
  std::optional<double> maxHeartRate;
  std::optional<double> minHeartRate;
  // Class code per five-minute slot start: 0 non-wear, 1 resting, 2 sedentary, 3 low, 4 medium, 5 high.
  std::map<QDateTime, int> activityClasses;
  std::vector<std::map<QDateTime, int>> stepSamples;
  std::vector<std::map<QDateTime, double>> metSamples;
  // Each {"time": date-time value, "<provider key>": bpm}; the key names the producer
  // ("oura.activity.hr_samples", "activity.hr_samples", "garmin.activity.hr_samples").
  std::vector<Json> hrSamples;

  // 31 entries; "date" as milliseconds since the epoch, "device_id" always null. Series keyed by
  // time are written as objects keyed by the local ISO-8601 time ("2024-05-01T00:05:00.000").
  Json toMap() const;
  // "domainType": "activity" first, then every entry of toMap under "activity.".
  Json toMapDomainPrefixed() const;
  QString toJson() const;
  QString toString() const;

  // Compares the summary fields and the classes; not the active time, the heart rates or the
  // sample series. A not-a-number average MET is never equal.
  bool operator==(const DailyActivity& other) const;
  std::size_t hash() const;
};

}  // namespace vadavuv::activity
