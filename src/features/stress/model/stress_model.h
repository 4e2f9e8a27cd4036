#pragma once

#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>

namespace vadavuv::stress {

// One provider's stress record of one day: Oura stress and resilience, Polar cardio load, or
// Garmin stress counted from its level samples. Several providers of a day give several records.
struct StressModel {
  QString id;
  QDateTime date;
  double stressHigh = 0.0;    // time at high stress as the provider reports it
  double recoveryHigh = 0.0;  // time in high recovery likewise
  QString daySummary;
  QString integration;
  std::optional<QString> resilienceLevel;
  std::optional<double> cardioLoad;
  std::optional<double> strain;
  std::optional<double> tolerance;
  std::optional<double> cardioLoadRatio;
  std::optional<double> veryLowLevel;
  std::optional<double> lowLevel;
  std::optional<double> mediumLevel;
  std::optional<double> highLevel;
  std::optional<double> veryHighLevel;
  std::optional<QString> cardioLoadStatus;

  // 18 entries, "date" as milliseconds since the epoch, nulls kept, "device_id" always null.
  Json toMap() const;
  // "domainType": "stress", then the 18 entries under "stress.".
  Json toMapDomainPrefixed() const;
  // The same with "stress.date" given, for a reader that has the stored instant: a local
  // QDateTime costs a time-zone conversion each time it is asked for its instant.
  Json toMapDomainPrefixed(Json date) const;
  QString toJson() const;
  QString toString() const;

  // Every field but the integration.
  bool operator==(const StressModel& other) const;
  std::size_t hash() const;
};

}  // namespace vadavuv::stress
