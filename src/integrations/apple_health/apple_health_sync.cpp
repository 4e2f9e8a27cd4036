/*
 * Builds the function that imports Apple Health data for a date range. The range is widened to
 * whole local days and cut into chunks, which run from newest to oldest through one orchestrator
 * with shared use cases. Record counts are summed by key and reported per domain at the end. Once
 * startSync has been called, the normal and the failing path both call finishSync; errors are then
 * thrown on to the caller, while records that could not be saved are reported without a throw. The
 * selected data types come from the preferences, with a default list to fall back on.
 */
#include "integrations/apple_health/apple_health_sync.h"

#include "l10n/texts/integration_texts.h"
#include <map>

#include "data/table/database.h"
#include "features/devices/device_service.h"
#include "integrations/apple_health/health_platform.h"
#include "integrations/apple_health/usecases/sync_apple_health_daily_usecases.h"
#include "platform/preferences_store.h"
#include "utils/unity_id.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {
namespace VADAVUV_UNITY_ID {
const QString kIntegrationName = QStringLiteral("apple_health");
// The longest span, in days, given to the orchestrator in one call.
constexpr int kChunkDays = 28;

// Local day before month, without leading zeros: 4 May gives "4/5".
QString dayMonth(const QDateTime& t) {
  const QDate d = t.toLocalTime().date();
  return QStringLiteral("%1/%2").arg(d.day()).arg(d.month());
}
}  // namespace VADAVUV_UNITY_ID
}  // namespace

// The names a stored selection may hold; getAppleHealthDataTypes drops others. A type added here
// also joins the defaults unless defaultAppleHealthDataTypes takes it out.
QStringList knownAppleHealthDataTypes() {
  return {QStringLiteral("SLEEP_ASLEEP"), QStringLiteral("SLEEP_AWAKE"), QStringLiteral("SLEEP_DEEP"),
          QStringLiteral("SLEEP_LIGHT"), QStringLiteral("SLEEP_REM"), QStringLiteral("SLEEP_IN_BED"),
          QStringLiteral("SLEEP_UNKNOWN"), QStringLiteral("SLEEP_SESSION"), QStringLiteral("SLEEP_AWAKE_IN_BED"),
          QStringLiteral("SLEEP_OUT_OF_BED"), QStringLiteral("WORKOUT"), QStringLiteral("HEART_RATE"),
          QStringLiteral("RESTING_HEART_RATE"), QStringLiteral("HEART_RATE_VARIABILITY_SDNN"),
          QStringLiteral("RESPIRATORY_RATE"), QStringLiteral("BLOOD_OXYGEN"), QStringLiteral("STEPS"),
          QStringLiteral("ACTIVE_ENERGY_BURNED"), QStringLiteral("BASAL_ENERGY_BURNED"),
          QStringLiteral("DISTANCE_WALKING_RUNNING"), QStringLiteral("FLIGHTS_CLIMBED"), QStringLiteral("EXERCISE_TIME")};
}

QStringList defaultAppleHealthDataTypes() {
  QStringList types = knownAppleHealthDataTypes();
  // Known, and so allowed in a stored selection, but not chosen by default. This leaves 17 of the
  // 22 types.
  for (const char* left : {"SLEEP_UNKNOWN", "SLEEP_SESSION", "SLEEP_AWAKE_IN_BED", "SLEEP_OUT_OF_BED", "EXERCISE_TIME"}) {
    types.removeAll(QString::fromLatin1(left));
  }
  return types;
}

// Reads the stored JSON list and falls back to the defaults when nothing is stored or reading
// fails. An empty list is a valid choice and is returned empty.
QStringList getAppleHealthDataTypes(platform::PreferencesStore* preferences) {
  try {
    const auto stored =
        preferences ? preferences->getString(namespacedStorageName(QStringLiteral("apple_health_selected_data_types")))
                    : std::nullopt;
    if (!stored) return defaultAppleHealthDataTypes();
    const Json list = Json::parse(stored->toStdString());
    // The catch below turns this into the default list. An entry that is not text has the same
    // effect and discards the names read before it, while an unknown name is just logged and
    // skipped.
    if (!list.is_array()) throw std::invalid_argument("the stored selection is not a list");
    const QStringList known = knownAppleHealthDataTypes();
    QStringList types;
    for (const Json& e : list) {
      if (!e.is_string()) throw std::invalid_argument("the stored selection holds a value that is not a text");
      const QString name = QString::fromStdString(e.get<std::string>());
      if (known.contains(name)) {
        types << name;
      } else {
        getLogger().warning(QStringLiteral("Unknown health data type: ") + name);
      }
    }
    return types;
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Failed to load user-selected data types, using defaults: ") +
                        QString::fromUtf8(e.what()));
    return defaultAppleHealthDataTypes();
  }
}

// Assigns a record count's key to a domain. Sensing takes all keys but the three fixed ones, so
// "HEART_RATE" belongs there, and a key is counted in one domain only. Stress matches nothing.
bool appleHealthDomainMatchesType(const QString& key, SyncDomain domain) {
  switch (domain) {
    case SyncDomain::training: return key == QLatin1String("WORKOUT");
    case SyncDomain::sleep: return key == QLatin1String("SLEEP_ALL");
    case SyncDomain::activity: return key == QLatin1String("ACTIVITY_ALL");
    case SyncDomain::sensing:
      return key != QLatin1String("WORKOUT") && key != QLatin1String("SLEEP_ALL") && key != QLatin1String("ACTIVITY_ALL");
    case SyncDomain::stress: return false;
  }
  return false;
}

ProviderSync appleHealthBaseSync(AppleHealthSyncServices services) {
  // The services are captured by copy, so the returned function does not depend on the caller's
  // object.
  return [services](const DateTimeRange& range, ProviderRunContext& context) {
    const AppleHealthIntegration apple;
    const SyncReporter& reporter = context.reporter;
    // Without Apple Health data on this machine there is nothing to run and nothing to tell.
    std::shared_ptr<HealthDataSource> source = services.source ? services.source() : nullptr;
    if (!source) {
      getLogger().debug(QStringLiteral("Apple Health is not available here; nothing to sync"));
      return;
    }
    getLogger().debug(QStringLiteral("Starting Apple Health sync"));
    reporter.startSync(apple);
    try {
      db::Database* database = services.database.get();
      // Thrown inside the try so that the sync already announced by startSync is also finished as
      // failed.
      if (!database) throw std::runtime_error("The database is not open");
      devices::DeviceService deviceService(*database);
      reporter.setSyncStatus(VADAVUV_UNITY_ID::kIntegrationName, l10n::uiText(l10n::IntegrationText::syncInitializing).arg(QStringLiteral("Apple Health")));
      // Whole local days, so that no day's activity is summed from a part of it.
      const QDateTime localStart = range.start.toLocalTime();
      const QDateTime localEnd = range.end.toLocalTime();
      const QDateTime start(localStart.date(), QTime(0, 0));
      // An end already at midnight stays, since moving it on would add a whole day. A range from 3
      // May 14:00 to 5 May 09:00 becomes 3 May 00:00 to 6 May 00:00.
      const QDateTime end = localEnd.time() == QTime(0, 0) ? QDateTime(localEnd.date(), QTime(0, 0))
                                                           : QDateTime(localEnd.date().addDays(1), QTime(0, 0));
      int chunks = 0;
      // Counts the steps back from the end: 60 days give 3 chunks, of 28, 28 and 4 days. An empty
      // or reversed range gives none, and the run then reports zero records and success.
      if (localEnd > localStart) {
        for (QDateTime t = end; t > start; t = t.addDays(-VADAVUV_UNITY_ID::kChunkDays)) ++chunks;
      }
      // Read once before the loop, so all chunks use the same selection even if it is changed
      // meanwhile.
      const QStringList types = getAppleHealthDataTypes(services.preferences);
      // One tally shared by the use cases and the workout step over all chunks. They are given its
      // address or a reference, so it is declared before them and outlives them.
      AppleHealthFailedSaves failedSaves;
      SyncAppleHealthSleepUseCase sleep(*database, services.samples.get(), &failedSaves);
      SyncAppleHealthActivityUseCase activity(*database, &failedSaves);
      SyncAppleHealthVitalsUseCase vitals(*database, &failedSaves);
      // Without a workout factory the orchestrator gets an empty step.
      AppleHealthWorkoutStep workouts =
          services.workouts ? services.workouts(*source, deviceService, failedSaves) : AppleHealthWorkoutStep{};
      SyncAppleHealthOrchestratorUseCase orchestrator(*source, deviceService, sleep, activity, vitals, workouts,
                                                      services.now);
      std::map<QString, int> totals;
      int chunk = 0;
      // Steps back by the same number of days as the count above, so the two must be changed
      // together.
      for (QDateTime chunkEnd = end; chunk < chunks; chunkEnd = chunkEnd.addDays(-VADAVUV_UNITY_ID::kChunkDays)) {
        context.checkStop();
        ++chunk;
        // The oldest chunk is cut off at the start of the range; in the 60-day case it covers the
        // 4 days left.
        const QDateTime chunkStart = std::max(start, chunkEnd.addDays(-VADAVUV_UNITY_ID::kChunkDays));
        reporter.setSyncStatus(VADAVUV_UNITY_ID::kIntegrationName,
                               l10n::uiText(l10n::IntegrationText::syncChunkDates)
                                   .arg(chunk)
                                   .arg(chunks)
                                   .arg(VADAVUV_UNITY_ID::dayMonth(chunkStart), VADAVUV_UNITY_ID::dayMonth(chunkEnd)));
        getLogger().debug(QStringLiteral("Processing chunk %1/%2: %3 to %4")
                              .arg(chunk)
                              .arg(chunks)
                              .arg(chunkStart.toString(Qt::ISODateWithMs), chunkEnd.toString(Qt::ISODateWithMs)));
        // Older chunks still follow until the last one, so a domain must not show as completed
        // before it.
        const bool last = chunk == chunks;
        SyncAppleHealthOrchestratorParams params{chunkStart, chunkEnd, types,
                                                 [&](const QString& key, int count, int totalCount, const QString&) {
                                                   // Keys other than the three below count as sensing,
                                                   // in line with appleHealthDomainMatchesType.
                                                   SyncDomain domain = SyncDomain::sensing;
                                                   if (key == QLatin1String("SLEEP_ALL")) domain = SyncDomain::sleep;
                                                   if (key == QLatin1String("ACTIVITY_ALL")) domain = SyncDomain::activity;
                                                   if (key == QLatin1String("WORKOUT")) domain = SyncDomain::training;
                                                   reporter.updateSyncProgress(
                                                       VADAVUV_UNITY_ID::kIntegrationName, domain, count, totalCount,
                                                       last ? SyncDataTypeStatus::completed : SyncDataTypeStatus::inProgress);
                                                 }};
        const auto outcome = orchestrator.call(params);
        if (outcome.isFailure()) {
          getLogger().error(QStringLiteral("Chunk %1/%2 failed: %3").arg(chunk).arg(chunks).arg(outcome.error().message));
          // One failed chunk ends the run: the catch below reports it, and the older chunks are
          // not tried.
          throw std::runtime_error(outcome.error().message.toStdString());
        }
        for (const auto& [key, count] : outcome.value().recordCounts) totals[key] += count;
        getLogger().debug(QStringLiteral("Chunk %1/%2 completed: %3 records synced")
                              .arg(chunk)
                              .arg(chunks)
                              .arg(outcome.value().getTotalCount()));
      }
      // Replaces the progress of single chunks with the sum over all of them. With HEART_RATE at
      // 120 and BLOOD_OXYGEN at 30, sensing shows 150 of 150. A domain without records is reported
      // as completed with 0.
      for (SyncDomain domain : {SyncDomain::sleep, SyncDomain::activity, SyncDomain::training, SyncDomain::sensing}) {
        int sum = 0;
        for (const auto& [key, count] : totals) {
          if (appleHealthDomainMatchesType(key, domain)) sum += count;
        }
        reporter.updateSyncProgress(VADAVUV_UNITY_ID::kIntegrationName, domain, sum, sum, SyncDataTypeStatus::completed);
      }
      // Records that could not be saved do not throw: their number goes to the context, the sync
      // is finished as unsuccessful, and the function returns normally.
      if (failedSaves.count() > 0) {
        getLogger().warning(QStringLiteral("Apple Health sync finished: %1 records could not be saved").arg(failedSaves.count()));
        context.reportFailedSaves(failedSaves.count());
        reporter.finishSync(apple, false);
        return;
      }
      getLogger().info(QStringLiteral("Apple Health sync completed successfully"));
      reporter.finishSync(apple, true);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Apple Health sync failed"), QString::fromUtf8(e.what()));
      reporter.updateSyncProgress(VADAVUV_UNITY_ID::kIntegrationName, SyncDomain::sleep, 0, std::nullopt, SyncDataTypeStatus::failed);
      reporter.finishSync(apple, false);
      // Passed on after the reporter has been told, so that the caller learns of the failure too.
      throw;
    }
  };
}

}  // namespace vadavuv::integrations
