#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "integrations/history_archives/export_archive.h"
#include "utils/json.h"

namespace vadavuv::integrations::polar {

// One day's continuous heart rate of one device (instants in ms since the epoch).
struct ContinuousHrData {
  QDateTime date;  // local midnight
  std::vector<std::pair<qint64, int>> data;  // time order of the file, one entry per time
  QString integration = QStringLiteral("polar");
};

// The 24/7 heart-rate file: one record per day object that yields a sample, within the range
// (either end may be absent). A day that cannot be read is left out and added to `refused` (by
// its date, or "day N"); throws std::invalid_argument when the file itself is not an object.
std::vector<ContinuousHrData> parseHrData(const Json& document, const std::optional<QDateTime>& startDate = {},
                                          const std::optional<QDateTime>& endDate = {},
                                          std::vector<history::Refusal>* refused = nullptr);

// One day of Polar daily activity; times in whole seconds.
struct PolarDailyActivity {
  QDateTime date;  // local midnight
  qint64 steps = 0;
  qint64 caloriesTotal = 0;
  qint64 inactivityAlerts = 0;
  qint64 equivalentWalkingDistanceMeters = 0;
  double averageMetMinutes = 0.0;
  qint64 nonWearTime = 0, sedentaryTime = 0, lowActivityTime = 0, mediumActivityTime = 0, highActivityTime = 0,
         restingTime = 0;
  qint64 activeTimeMinutes = 0;  // low + medium + high, in seconds as the record names it
  std::vector<std::pair<QDateTime, double>> metSamples;
  std::vector<std::pair<QDateTime, qint64>> stepSamples;
};

// Nothing for a day without activity; throws std::invalid_argument for a structural fault.
std::optional<PolarDailyActivity> parseActivity(const Json& day);

}  // namespace vadavuv::integrations::polar
