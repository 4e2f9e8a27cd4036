/*
 * Turns one search result into JSON. toMap() builds the object, taking the provider key and label
 * from the two accessors, and toJson() dumps that object as text. Absent figures stay in as null,
 * so a reader finds the same keys in each result.
 */
#include "features/sleep/model/sleep_session_search_result.h"

#include "features/sleep/model/sleep.h"

namespace vadavuv::sleep {

namespace {

Json searchOptional(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

// Absent and invalid both become null. `date` is no optional itself but is wrapped in one for the
// call, so an invalid date ends as null too.
Json searchInstant(const std::optional<QDateTime>& t) {
  return t && t->isValid() ? Json(sleepIsoText(*t).toStdString()) : Json(nullptr);
}

}  // namespace

// Presence alone decides: a stored key is returned as it is, whatever its text.
QString SleepSessionSearchResult::providerKey() const {
  return storedProviderKey ? *storedProviderKey : buildSleepProviderKey(integration);
}

QString SleepSessionSearchResult::providerLabelText() const {
  return providerLabel ? *providerLabel : buildSleepProviderLabel(integration);
}

Json SleepSessionSearchResult::toMap() const {
  Json m = Json::object();
  m["id"] = id.toStdString();
  m["type"] = type.toStdString();
  m["date"] = searchInstant(date);
  m["startTime"] = searchInstant(startTime);
  m["endTime"] = searchInstant(endTime);
  m["duration"] = duration;
  m["sleepScore"] = searchOptional(sleepScore);
  m["readinessScore"] = searchOptional(readinessScore);
  m["hrAvg"] = searchOptional(hrAvg);
  m["hrvAvg"] = searchOptional(hrvAvg);
  m["remSleepDuration"] = searchOptional(remSleepDuration);
  m["deepSleepDuration"] = searchOptional(deepSleepDuration);
  m["lightSleepDuration"] = searchOptional(lightSleepDuration);
  m["integration"] = integration.toStdString();
  m["providerKey"] = providerKey().toStdString();
  m["providerLabel"] = providerLabelText().toStdString();
  m["resultType"] = "sleep";
  return m;
}

QString SleepSessionSearchResult::toJson() const { return QString::fromStdString(toMap().dump()); }

}  // namespace vadavuv::sleep
