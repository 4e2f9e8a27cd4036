/*
 * Turns one day's activity record into its outside forms and compares records. toMap() is the base
 * form: toMapDomainPrefixed() prefixes its keys and toJson() writes it as text, so a key changed
 * in toMap() changes in both. toString() builds its own text straight from the fields. operator==
 * and hash() have to stay in step, since records that compare equal must hash equal.
 */
#include "features/activity/model/daily_activity.h"

#include "core/query_row.h"

#include <QStringList>

#include <functional>

namespace vadavuv::activity {

namespace {

std::string activityTimeKey(const QDateTime& t) { return t.toString(Qt::ISODateWithMs).toStdString(); }

template <class V>
Json activitySeriesObject(const std::map<QDateTime, V>& series) {
  // Starting from an object rather than a default Json makes an empty series come out as {}
  // instead of null.
  Json o = Json::object();
  for (const auto& [t, v] : series) o[activityTimeKey(t)] = v;
  return o;
}

// An absent value becomes JSON null, so the key stays in the map and a missing heart rate can be
// told from a rate of 0.
Json optionalNumber(const std::optional<double>& v) { return v ? Json(*v) : Json(); }

QString optionalText(const std::optional<double>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

// The old seed is shifted into the mix, so the result depends on the order of the values too;
// hash() has to feed its fields in a fixed order.
void combineHash(std::size_t& seed, std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

Json DailyActivity::toMap() const {
  Json steps = Json::array();
  for (const auto& s : stepSamples) steps.push_back(activitySeriesObject(s));
  Json mets = Json::array();
  for (const auto& s : metSamples) mets.push_back(activitySeriesObject(s));
  Json hr = Json::array();
  // These go in unchanged, with their date-time values still inside; toJson() turns those into
  // text afterwards.
  for (const auto& s : hrSamples) hr.push_back(s);
  Json m = Json::object();
  m["date"] = date.toMSecsSinceEpoch();
  m["integration"] = integration.toStdString();
  // this-> is needed: the local array steps hides the field, and without it the samples would be
  // written as the step count.
  m["steps"] = this->steps;
  m["steps_target"] = stepsTarget;
  m["calories_active"] = caloriesActive;
  m["calories_total"] = caloriesTotal;
  m["calories_target"] = caloriesTarget;
  m["sedentary_met_minutes"] = sedentaryMetMinutes;
  m["resting_time"] = restingTime;
  m["non_wear_time"] = nonWearTime;
  m["medium_activity_time"] = mediumActivityTime;
  m["medium_activity_met_minutes"] = mediumActivityMetMinutes;
  m["high_activity_met_minutes"] = highActivityMetMinutes;
  m["high_activity_time"] = highActivityTime;
  m["low_activity_time"] = lowActivityTime;
  m["low_activity_met_minutes"] = lowActivityMetMinutes;
  m["inactivity_alerts"] = inactivityAlerts;
  m["equivalent_walking_distance_meters"] = equivalentWalkingDistanceMeters;
  m["target_meters"] = targetMeters;
  m["sedentary_time"] = sedentaryTime;
  m["average_met_minutes"] = averageMetMinutes;
  m["score"] = score;
  m["activity_classes"] = activitySeriesObject(activityClasses);
  m["step_samples"] = std::move(steps);
  m["met_samples"] = std::move(mets);
  m["hr_samples"] = std::move(hr);
  m["average_heart_rate"] = optionalNumber(averageHeartRate);
  m["max_heart_rate"] = optionalNumber(maxHeartRate);
  m["min_heart_rate"] = optionalNumber(minHeartRate);
  m["active_time_minutes"] = activeTimeMinutes;
  m["device_id"] = nullptr;
  return m;
}

Json DailyActivity::toMapDomainPrefixed() const {
  Json out = Json::object();
  out["domainType"] = "activity";
  // Held in a local because begin() and end() must come from the same object; two calls of toMap()
  // would give iterators of two different maps. Its 31 entries make 32 in the result, as
  // "domainType" is added without the prefix.
  const Json plain = toMap();
  for (auto it = plain.begin(); it != plain.end(); ++it) out["activity." + it.key()] = it.value();
  return out;
}

QString DailyActivity::toJson() const {
  // Heart-rate times are date-time values, which JSON text cannot hold: written as ISO-8601.
  Json m = toMap();
  // The loop changes m in place through references; m is a fresh copy, so the record's own
  // hrSamples keep their date-time values.
  for (Json& sample : m["hr_samples"]) {
    for (auto it = sample.begin(); it != sample.end(); ++it)
      if (const auto t = core::dateTimeOf(*it)) *it = t->toQDateTime().toString(Qt::ISODateWithMs).toStdString();
  }
  return QString::fromStdString(m.dump());
}

// The active time and the step, MET and heart-rate samples are left out of this text, so two
// records with the same string may still differ.
QString DailyActivity::toString() const {
  QStringList classes;
  for (const auto& [t, v] : activityClasses) classes << t.toString(Qt::ISODateWithMs) + QStringLiteral(": ") + QString::number(v);
  QStringList parts{
      QStringLiteral("date: ") + date.toString(Qt::ISODateWithMs),
      QStringLiteral("integration: ") + integration,
      QStringLiteral("steps: %1").arg(steps),
      QStringLiteral("stepsTarget: %1").arg(stepsTarget),
      QStringLiteral("caloriesActive: %1").arg(caloriesActive),
      QStringLiteral("caloriesTotal: %1").arg(caloriesTotal),
      QStringLiteral("caloriesTarget: %1").arg(caloriesTarget),
      QStringLiteral("sedentaryMetMinutes: %1").arg(sedentaryMetMinutes),
      QStringLiteral("restingTime: %1").arg(restingTime),
      QStringLiteral("nonWearTime: %1").arg(nonWearTime),
      QStringLiteral("mediumActivityTime: %1").arg(mediumActivityTime),
      QStringLiteral("mediumActivityMetMinutes: %1").arg(mediumActivityMetMinutes),
      QStringLiteral("highActivityMetMinutes: %1").arg(highActivityMetMinutes),
      QStringLiteral("highActivityTime: %1").arg(highActivityTime),
      QStringLiteral("lowActivityTime: %1").arg(lowActivityTime),
      QStringLiteral("lowActivityMetMinutes: %1").arg(lowActivityMetMinutes),
      QStringLiteral("inactivityAlerts: %1").arg(inactivityAlerts),
      QStringLiteral("equivalentWalkingDistanceMeters: %1").arg(equivalentWalkingDistanceMeters),
      QStringLiteral("targetMeters: %1").arg(targetMeters),
      QStringLiteral("sedentaryTime: %1").arg(sedentaryTime),
      QStringLiteral("averageMetMinutes: %1").arg(averageMetMinutes),
      QStringLiteral("score: %1").arg(score),
      QStringLiteral("activityClasses: {") + classes.join(QStringLiteral(", ")) + QLatin1Char('}'),
      QStringLiteral("averageHeartRate: ") + optionalText(averageHeartRate),
      QStringLiteral("maxHeartRate: ") + optionalText(maxHeartRate),
      QStringLiteral("minHeartRate: ") + optionalText(minHeartRate),
  };
  return QStringLiteral("DailyActivity(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool DailyActivity::operator==(const DailyActivity& o) const {
  // This shortcut makes a record equal to itself even when averageMetMinutes is not a number,
  // whereas a copy of it then compares unequal.
  if (this == &o) return true;
  // QDateTime compares moments, so the time spec is checked as well: the same moment held as UTC
  // and as local time makes two different records.
  return date == o.date && date.timeSpec() == o.date.timeSpec() && integration == o.integration && steps == o.steps &&
         stepsTarget == o.stepsTarget && caloriesActive == o.caloriesActive && caloriesTotal == o.caloriesTotal &&
         caloriesTarget == o.caloriesTarget && sedentaryMetMinutes == o.sedentaryMetMinutes &&
         restingTime == o.restingTime && nonWearTime == o.nonWearTime && mediumActivityTime == o.mediumActivityTime &&
         mediumActivityMetMinutes == o.mediumActivityMetMinutes && highActivityMetMinutes == o.highActivityMetMinutes &&
         highActivityTime == o.highActivityTime && lowActivityTime == o.lowActivityTime &&
         lowActivityMetMinutes == o.lowActivityMetMinutes && inactivityAlerts == o.inactivityAlerts &&
         equivalentWalkingDistanceMeters == o.equivalentWalkingDistanceMeters && targetMeters == o.targetMeters &&
         sedentaryTime == o.sedentaryTime && averageMetMinutes == o.averageMetMinutes && score == o.score &&
         activityClasses == o.activityClasses;
}

std::size_t DailyActivity::hash() const {
  std::size_t seed = 0;
  combineHash(seed, std::hash<qint64>{}(date.toMSecsSinceEpoch()));
  combineHash(seed, std::hash<int>{}(static_cast<int>(date.timeSpec())));
  combineHash(seed, std::hash<std::string>{}(integration.toStdString()));
  // The braced list needs one common type, which is why the double averageMetMinutes is fed on its
  // own below. A field may be hashed here only if operator== compares it.
  for (qint64 v : {steps, stepsTarget, caloriesActive, caloriesTotal, caloriesTarget, sedentaryMetMinutes, restingTime,
                   nonWearTime, mediumActivityTime, mediumActivityMetMinutes, highActivityMetMinutes, highActivityTime,
                   lowActivityTime, lowActivityMetMinutes, inactivityAlerts, equivalentWalkingDistanceMeters,
                   targetMeters, sedentaryTime, score})
    combineHash(seed, std::hash<qint64>{}(v));
  combineHash(seed, std::hash<double>{}(averageMetMinutes));
  // The map runs in time order, so equal maps feed the same values in the same sequence. Times go
  // in as epoch milliseconds, in line with how the map's keys compare.
  for (const auto& [t, v] : activityClasses) {
    combineHash(seed, std::hash<qint64>{}(t.toMSecsSinceEpoch()));
    combineHash(seed, std::hash<int>{}(v));
  }
  return seed;
}

}  // namespace vadavuv::activity
