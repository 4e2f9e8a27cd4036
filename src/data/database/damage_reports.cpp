/*
 * Logs a damaged path once until the reset and passes it to the installed sink; one mutex guards
 * both the sink and the set of reported paths.
 */
#include "data/database/damage_reports.h"

#include <QSet>

#include <mutex>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::db {
namespace {

struct DamageReports {
  std::mutex mutex;
  DamageSink sink;
  QSet<QString> reported;
};

DamageReports& damageReports() {
  static DamageReports reports;
  return reports;
}

}  // namespace

void setDamageSink(DamageSink sink) {
  std::lock_guard lock(damageReports().mutex);
  damageReports().sink = std::move(sink);
}

void reportDamage(const DamagedFile& damage) {
  DamageSink sink;
  {
    std::lock_guard lock(damageReports().mutex);
    if (damageReports().reported.contains(damage.path)) return;
    damageReports().reported.insert(damage.path);
    // Copied under the lock but called after its release: a sink that reports damage itself would
    // otherwise deadlock on this non-recursive mutex.
    sink = damageReports().sink;
  }
  getLogger().error(damagedFileMessage(damage.path, damage.reason));
  if (sink) sink(damage);
}

void resetReportedDamage() {
  std::lock_guard lock(damageReports().mutex);
  damageReports().reported.clear();
}

}  // namespace vadavuv::db
