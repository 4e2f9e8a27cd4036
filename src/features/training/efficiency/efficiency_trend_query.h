#pragma once

#include "features/training/efficiency/efficiency_types.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

enum class EfficiencyFactor { pace, power };

// One point per local calendar day (at its midnight): the mean stored factor of the sessions of
// that type and integration that started on it between `from` and `to`, oldest first. Sessions
// without the factor are left out. Database errors reach the caller.
std::vector<EfficiencyTrendPoint> loadEfficiencyTrend(db::Database& database, EfficiencyFactor factor,
                                                      const QString& type, const QString& integration,
                                                      const QDateTime& from, const QDateTime& to);

}  // namespace vadavuv::training
