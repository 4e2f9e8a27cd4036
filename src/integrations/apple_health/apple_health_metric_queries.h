#pragma once

// The metric query engine's view of imported Apple Health data: one row per sleep, session,
// activity day, or day and vital kind, holding the requested metrics under their full names.
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/domain_reader.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::integrations {

// The domains of the names ("sleep", "training", "activity", "sensing"); none at all when a name
// has one of the older three-part forms (logged).
QSet<QString> getAppleHealthDataTypesFromVariables(const QStringList& names);
bool detectDeprecatedAppleHealthFormat(const QString& name);
// "Heart Rate (bpm)" gives "heart_rate_bpm".
QString normalizeAppleHealthVitalType(const QString& dataType);

core::QueryRows queryAppleHealthData(db::Database& database, const QDateTime& start, const QDateTime& end,
                                     const QStringList& names);
core::QueryRows queryAppleHealthSleep(db::Database& database, const QDateTime& start, const QDateTime& end,
                                      const QStringList& names);
core::QueryRows queryAppleHealthWorkouts(db::Database& database, const QDateTime& start, const QDateTime& end,
                                         const QStringList& names);
core::QueryRows queryAppleHealthActivities(db::Database& database, const QDateTime& start, const QDateTime& end,
                                           const QStringList& names);
core::QueryRows queryAppleHealthVitals(db::Database& database, const QDateTime& start, const QDateTime& end,
                                       const QStringList& names);

// A domain's reader with the Apple Health rows of that domain ("activity" or "sensing") added
// when the integration filter takes in "apple_health" (or there is none). Sleep and training
// readers read Apple Health rows themselves.
class AppleHealthAugmentedReader : public core::DomainReader {
 public:
  AppleHealthAugmentedReader(std::shared_ptr<core::DomainReader> inner, db::Database& database)
      : inner_(std::move(inner)), database_(database) {}
  QString domain() const override { return inner_->domain(); }
  core::QueryRows read(const core::DomainReadRequest& request) override;

 private:
  std::shared_ptr<core::DomainReader> inner_;
  db::Database& database_;
};

}  // namespace vadavuv::integrations
