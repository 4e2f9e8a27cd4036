#pragma once

#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::sleep {

// One stored night in a list of search results (the sleep explorer's list, the palette's rows).
// Durations in seconds.
struct SleepSessionSearchResult {
  QString id;
  QString type;
  QDateTime date;
  std::optional<QDateTime> startTime;
  std::optional<QDateTime> endTime;
  qint64 duration = 0;
  std::optional<qint64> sleepScore;
  std::optional<qint64> readinessScore;
  std::optional<qint64> hrAvg;
  std::optional<qint64> hrvAvg;
  std::optional<qint64> remSleepDuration;
  std::optional<qint64> deepSleepDuration;
  std::optional<qint64> lightSleepDuration;
  QString integration;
  std::optional<QString> storedProviderKey;
  std::optional<QString> providerLabel;

  // The stored key, else the one built from the integration; likewise the label.
  QString providerKey() const;
  QString providerLabelText() const;

  // "id", "type", "date" (ISO-8601), "startTime", "endTime" (ISO-8601 or null), "duration",
  // "sleepScore", "readinessScore", "hrAvg", "hrvAvg", the three stage durations, "integration",
  // "providerKey", "providerLabel", "resultType" "sleep".
  Json toMap() const;
  QString toJson() const;

  bool operator==(const SleepSessionSearchResult&) const = default;
};

}  // namespace vadavuv::sleep
