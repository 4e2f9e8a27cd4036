#pragma once

// The read side of sleep: per-provider range readers and key lookups, the merged range, day and
// id queries, and the Apple Health vital-sign enrichment. Records carry the series their row
// yields (Garmin levels, Apple Health stages); the analytical store's samples come in through
// getSleepByIdWithSamples. Nothing is caught: a failed statement or a row that cannot be mapped
// fails the call (DatabaseException, SleepMapError).
#include "features/sleep/model/sleep.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::sleep {

// Oura and Apple Health: nights ending from start up to a day (86,400 s) after end; Polar:
// starting within the range; Garmin: calendar day within the range's days. Latest start first.
std::vector<Sleep> getOuraSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end,
                                        bool longSleepOnly = false);
std::vector<Sleep> getPolarSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end);
std::vector<GarminSleep> getGarminSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end);
std::vector<Sleep> getAppleHealthSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end);

std::optional<PolarSleep> getPolarSleepById(db::Database& database, const QString& date);
std::optional<OuraSleep> getOuraSleepById(db::Database& database, const QString& id);
std::optional<GarminSleep> getGarminSleepById(db::Database& database, const QString& summaryId);
std::optional<AppleHealthSleep> getAppleHealthSleepById(db::Database& database, const QString& id);

// Every provider's nights (or one provider's: "oura", "polar", "garmin", "apple_health", in any
// letter case; another name gives none), latest end first, not de-duplicated between providers.
// longSleepOnly keeps Oura's "long_sleep" rows and filters no other provider.
std::vector<Sleep> getSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end,
                                    const std::optional<QString>& integration = std::nullopt,
                                    bool longSleepOnly = false);

// The few figures of a night that a day's readiness reads, as getSleepForRange gives them.
struct SleepNightFigures {
  QDateTime date;  // the provider's calendar day, at local midnight
  QDateTime endTime;  // the instant, in UTC (years of nights skip a local conversion each)
  qint64 duration = 0;
  std::optional<qint64> sleepScore;
  qint64 hrvAvg = 0;
  qint64 hrAvg = 0;
};

// getSleepForRange's nights (same rows, same order, the same unreadable rows left out) as their
// figures alone: years of nights without building each night's series and records.
std::vector<SleepNightFigures> getSleepFiguresForRange(db::Database& database, const QDateTime& start,
                                                       const QDateTime& end, bool longSleepOnly = false);

// The nights whose provider calendar day is the date's day (Oura and Apple Health "day", Polar
// "date", Garmin "calendar_date"), latest end first.
std::vector<Sleep> getSleepForDate(db::Database& database, const QDateTime& date,
                                   const std::optional<QString>& integration = std::nullopt);

// One night by its record id; with an integration only that provider's table. A Polar id
// ("2024-03-10-polar") is found with or without its integration. Apple Health nights come
// enriched with their vital signs.
std::optional<Sleep> getSleepById(db::Database& database, const QString& id,
                                  const std::optional<QString>& integration = std::nullopt);

// getSleepById, mapped again with the night's samples from the analytical store when it has
// any (no store: the record as queried).
std::optional<Sleep> getSleepByIdWithSamples(db::Database& database, duck::DuckDBService* analytical,
                                             const QString& id, const std::optional<QString>& integration = std::nullopt);

// Apple Health vital signs within each sleep's start and end (both included) as its heart-rate,
// HRV, breathing and SpO2 series and aggregates; a sleep without vitals is returned unchanged.
// At most kVitalsSleepsPerStatement sleeps go into one statement.
std::vector<Sleep> enrichSleepWithVitalsBatch(db::Database& database, std::vector<Sleep> sleeps);
Sleep enrichAppleHealthSleepWithVitals(db::Database& database, Sleep sleep);

inline constexpr std::size_t kVitalsSleepsPerStatement = 400;

}  // namespace vadavuv::sleep
