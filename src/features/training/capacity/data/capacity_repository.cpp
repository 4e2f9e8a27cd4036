/*
 * Reads the VO2max history from the stored sessions and appends new estimates to their own table.
 * The history is handed over in the order the median estimator relies on, and an insert never
 * replaces an earlier estimate.
 */
#include "features/training/capacity/data/capacity_repository.h"

#include "data/table/database.h"
#include "features/training/capacity/data/entity/capacity_estimate_table.h"

#include <algorithm>

namespace vadavuv::training {

CapacityRepository::CapacityRepository(db::Database& database, Uuid uuid) : database_(database), uuid_(uuid) {}

std::vector<double> CapacityRepository::getRecentSessionVo2MaxValues() {
  // Descending order is what makes the limit keep the newest ten; ascending order would keep the
  // oldest.
  const auto rows = database_.select(
      QStringLiteral("SELECT vo2_max FROM training_sessions WHERE vo2_max IS NOT NULL ORDER BY start_time DESC LIMIT 10"));
  std::vector<double> values;
  for (const auto& row : rows) {
    // Takes a real or an integer; a value of another kind is skipped, so fewer than ten may come
    // back.
    const db::SqlValue v = row.value(u"vo2_max");
    if (const auto* d = std::get_if<double>(&v)) {
      values.push_back(*d);
    } else if (const auto* i = std::get_if<qint64>(&v)) {
      values.push_back(static_cast<double>(*i));
    }
  }
  // Puts the newest last, since the estimator takes its values from the end of the list.
  std::reverse(values.begin(), values.end());
  return values;
}

void CapacityRepository::insertEstimate(const QString& metricType, const QDateTime& recordedAt,
                                        const std::optional<QString>& sessionId, const QString& source, double value) {
  // Each call makes a fresh id, so estimating the same session again adds further rows beside the
  // old ones.
  database_.insert(training::CapacityEstimatesCompanion::insert(uuid_.v4(), metricType, value, source, recordedAt,
                                                          db::Value<QString>(sessionId)));
}

}  // namespace vadavuv::training
