#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "integrations/history_archives/export_archive.h"
#include "utils/json.h"

namespace vadavuv::integrations::polar {

// A night's autonomic recovery summary.
struct PolarNightlyRecoveryDataPoint {
  QDateTime night;  // local midnight
  std::optional<double> ansStatus;
  std::optional<qint64> ansRate;
  std::optional<qint64> meanNightlyRecoveryRmssd;
};

// A night's HRV and breathing-rate samples (instants in ms since the epoch), in insertion order.
struct PolarNightlyRecoverySampleDataPoint {
  std::vector<std::pair<qint64, double>> hrvSamples;
  std::vector<std::pair<qint64, double>> breathingSamples;

  qint64 hrvAvg() const;  // mean of every value, rounded; 0 without samples
  qint64 hrvMin() const;  // least value above 0, rounded; 0 when none
  qint64 hrvMax() const;  // greatest value, rounded; 0 without samples
};

// Both keyed by the night's calendar day (local).
struct PolarNightlyRecoveryMaps {
  std::map<QDate, PolarNightlyRecoveryDataPoint> recoveryDataPoints;
  std::map<QDate, PolarNightlyRecoverySampleDataPoint> recoverySamples;
  std::vector<history::Refusal> refused;  // entries dropped, by night or position, with the reason
};

// One nightly-recovery file: the summaries within the range (bounds included) and every sample
// set. A faulty summary or series entry is dropped and named in `refused`; a document that is
// not a list gives nothing but a refusal.
PolarNightlyRecoveryMaps parseNightlyRecovery(const Json& document, const std::optional<QDateTime>& startDate = {},
                                              const std::optional<QDateTime>& endDate = {});

}  // namespace vadavuv::integrations::polar
