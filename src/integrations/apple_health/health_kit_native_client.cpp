/*
 * Asks the bridge for the records of one workout and turns the JSON replies into typed values.
 * Exceptions from a fetch stop here: they are logged and the caller gets an empty list or no
 * value, which looks the same as a workout without such data. To tell the two apart for refused
 * replies, the refusal is kept by workout id, so refusal() has an answer only after the fetches
 * for that workout have run. The list fetchers share fetchList, while the device info, a single
 * record, repeats the same pattern by itself.
 */
#include "integrations/apple_health/health_kit_native_client.h"

#include "integrations/apple_health/health_platform.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

// Only a HealthKitReplyRefused is remembered; other errors end with the log entry. The first
// refusal of a workout stays, because insert would otherwise replace its text when later fetches
// for the same id are refused too.
void HealthKitNativeClient::noteRefusal(const QString& uuid, const std::exception& e) {
  if (dynamic_cast<const HealthKitReplyRefused*>(&e) && !refusals_.contains(uuid)) {
    refusals_.insert(uuid, QString::fromUtf8(e.what()));
  }
}

std::optional<QString> HealthKitNativeClient::refusal(const QString& uuid) const {
  const auto it = refusals_.constFind(uuid);
  if (it == refusals_.constEnd()) return std::nullopt;
  return *it;
}

// `failure` is a message with %1 for the workout id, used both for a failed call and for skipped
// elements. An empty result can mean a null reply, an empty array, elements that were all
// malformed, or a failure.
template <class Record>
std::vector<Record> HealthKitNativeClient::fetchList(const char* method, const QString& failure, const QString& uuid) {
  std::vector<Record> records;
  try {
    // Thrown rather than returned, so that a missing bridge is logged by the same catch as a
    // failed call.
    if (!bridge_) throw HealthKitBridgeError("No HealthKit bridge on this device");
    const Json reply = bridge_->call(QString::fromLatin1(method), uuid);
    // Null means there is nothing for this method and is not logged; any other reply that is no
    // array is an error.
    if (reply.is_null()) return records;
    if (!reply.is_array()) throw std::invalid_argument("The reply is not a list");
    records.reserve(reply.size());
    int skipped = 0;
    QString firstError;
    for (const Json& element : reply) {
      // A malformed element costs only itself: of 100 elements with 2 bad ones, 98 records are
      // returned in reply order.
      try {
        if (!element.is_object()) throw std::invalid_argument("An element is not a map: " + element.dump());
        records.push_back(Record::fromJson(element));
      } catch (const std::exception& e) {
        // Only the first message is kept, so a long reply full of bad elements gives one log
        // entry.
        if (skipped++ == 0) firstError = QString::fromUtf8(e.what());
      }
    }
    if (skipped > 0) {
      // The second arg binds to the literal beside it, so the count fills that text's own %1 and
      // not the one for the id.
      getLogger().error(failure.arg(uuid) + QStringLiteral(": %1 malformed elements skipped").arg(skipped), firstError);
    }
  } catch (const std::exception& e) {
    getLogger().error(failure.arg(uuid), QString::fromUtf8(e.what()));
    noteRefusal(uuid, e);
    records.clear();
  }
  return records;
}

// The method name must match the bridge's key exactly: the exchange folder answers null for a key
// it does not find, so a misspelt name would pass silently as no data.
std::vector<HealthKitHeartRateSample> HealthKitNativeClient::fetchWorkoutHeartRate(const QString& uuid) {
  return fetchList<HealthKitHeartRateSample>("getWorkoutHeartRate", QStringLiteral("Failed to fetch workout heart rate for %1"), uuid);
}
std::vector<HealthKitRunningSpeed> HealthKitNativeClient::fetchRunningSpeed(const QString& uuid) {
  return fetchList<HealthKitRunningSpeed>("getRunningSpeed", QStringLiteral("Failed to fetch running speed for workout %1"), uuid);
}
std::vector<HealthKitCyclingSpeed> HealthKitNativeClient::fetchCyclingSpeed(const QString& uuid) {
  return fetchList<HealthKitCyclingSpeed>("getCyclingSpeed", QStringLiteral("Failed to fetch cycling speed for workout %1"), uuid);
}
std::vector<HealthKitCyclingCadence> HealthKitNativeClient::fetchCyclingCadence(const QString& uuid) {
  return fetchList<HealthKitCyclingCadence>("getCyclingCadence", QStringLiteral("Failed to fetch cycling cadence for workout %1"), uuid);
}
// Running and cycling power share a record type, so only the method name tells them apart.
std::vector<HealthKitPowerSample> HealthKitNativeClient::fetchRunningPower(const QString& uuid) {
  return fetchList<HealthKitPowerSample>("getRunningPower", QStringLiteral("Failed to fetch running power for workout %1"), uuid);
}
std::vector<HealthKitPowerSample> HealthKitNativeClient::fetchCyclingPower(const QString& uuid) {
  return fetchList<HealthKitPowerSample>("getCyclingPower", QStringLiteral("Failed to fetch cycling power for workout %1"), uuid);
}
std::vector<HealthKitRunningStrideLength> HealthKitNativeClient::fetchRunningStrideLength(const QString& uuid) {
  return fetchList<HealthKitRunningStrideLength>("getRunningStrideLength",
                                                 QStringLiteral("Failed to fetch running stride length for workout %1"), uuid);
}
std::vector<HealthKitRunningGroundContactTime> HealthKitNativeClient::fetchRunningGroundContactTime(const QString& uuid) {
  return fetchList<HealthKitRunningGroundContactTime>(
      "getRunningGroundContactTime", QStringLiteral("Failed to fetch running ground contact time for workout %1"), uuid);
}
std::vector<HealthKitRunningVerticalOscillation> HealthKitNativeClient::fetchRunningVerticalOscillation(const QString& uuid) {
  return fetchList<HealthKitRunningVerticalOscillation>(
      "getRunningVerticalOscillation", QStringLiteral("Failed to fetch running vertical oscillation for workout %1"), uuid);
}
std::vector<HealthKitPhysicalEffort> HealthKitNativeClient::fetchPhysicalEffort(const QString& uuid) {
  return fetchList<HealthKitPhysicalEffort>("getPhysicalEffort", QStringLiteral("Failed to fetch physical effort for workout %1"), uuid);
}
// Scores are read as lists too; a bare object in the reply would be logged as not a list and give
// nothing.
std::vector<HealthKitEstimatedWorkoutEffortScore> HealthKitNativeClient::fetchEstimatedWorkoutEffortScore(const QString& uuid) {
  return fetchList<HealthKitEstimatedWorkoutEffortScore>(
      "getEstimatedWorkoutEffortScore", QStringLiteral("Failed to fetch estimated workout effort score for workout %1"), uuid);
}
std::vector<HealthKitWorkoutEffortScore> HealthKitNativeClient::fetchWorkoutEffortScore(const QString& uuid) {
  return fetchList<HealthKitWorkoutEffortScore>("getWorkoutEffortScore",
                                                QStringLiteral("Failed to fetch workout effort score for workout %1"), uuid);
}
std::vector<HealthKitVO2Max> HealthKitNativeClient::fetchVO2Max(const QString& uuid) {
  return fetchList<HealthKitVO2Max>("getVO2Max", QStringLiteral("Failed to fetch VO2Max for workout %1"), uuid);
}
// The permission hint is part of the shared failure text, so it also appears when only some
// locations were malformed.
std::vector<HealthKitLocation> HealthKitNativeClient::fetchRouteForWorkout(const QString& uuid) {
  auto route = fetchList<HealthKitLocation>("getWorkoutRoute", QStringLiteral("Failed to fetch route for workout %1 (HealthKit route permission missing?)"), uuid);
  return route;
}

// No value comes back both for a null reply, which is not logged, and for a failure, which is. An
// exception from fromJson counts as a failure, so a half-read record is not returned.
std::optional<HealthKitWorkoutDeviceInfo> HealthKitNativeClient::fetchWorkoutDeviceInfo(const QString& uuid) {
  try {
    if (!bridge_) throw HealthKitBridgeError("No HealthKit bridge on this device");
    const Json reply = bridge_->call(QStringLiteral("getWorkoutDeviceInfo"), uuid);
    if (reply.is_null()) return std::nullopt;
    return HealthKitWorkoutDeviceInfo::fromJson(reply);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("HealthKitNativeClient: Failed to fetch workout device info for ") + uuid,
                      QString::fromUtf8(e.what()));
    noteRefusal(uuid, e);
    return std::nullopt;
  }
}

}  // namespace vadavuv::integrations
