/*
 * Turns a night's record into its other forms: a plain map, a flat map with "sleep." keys, JSON
 * text, readable text and a hash. The anonymous helpers convert single values, optionals and time
 * series, and the map builders call them field by field, so absent values and invalid times come
 * out as null everywhere. Provider keys and labels come from free functions that the record's own
 * methods use when no override is set. Provider-specific data is a variant, visited once for JSON
 * and once for hashing. Equality and the hash cover the same fields and have to be changed
 * together.
 */
#include "features/sleep/model/sleep.h"

#include "core/query_row.h"
#include "utils/date_time.h"
#include "utils/util.h"

#include <QHash>

#include <cmath>

namespace vadavuv::sleep {

namespace {

Json sleepText(const QString& s) { return s.toStdString(); }

// Absent becomes an explicit null, so the key is still present in the map. Text needs its own
// branch because the JSON type takes std::string, not QString.
template <class T>
Json sleepOptional(const std::optional<T>& v) {
  if (!v) return nullptr;
  if constexpr (std::is_same_v<T, QString>) {
    return v->toStdString();
  } else {
    return *v;
  }
}

// Milliseconds since the epoch name the instant alone; the time zone the date-time carried is not
// kept.
Json sleepMillis(const QDateTime& t) { return t.isValid() ? Json(t.toMSecsSinceEpoch()) : Json(nullptr); }

// This number is what both map forms write for a phase, so reordering the enumerators would change
// the meaning of hypnograms already written out.
int phaseOrdinal(SleepPhase p) { return static_cast<int>(p); }

// Gives one object keyed by the time's text. Samples whose times give the same text share a key,
// and the last one stays.
template <class Series>
Json plainSeries(const Series& series) {
  Json out = Json::object();
  for (const auto& [t, v] : series) {
    if constexpr (std::is_same_v<typename Series::mapped_type, SleepPhase>) {
      out[sleepIsoText(t).toStdString()] = phaseOrdinal(v);
    } else {
      out[sleepIsoText(t).toStdString()] = v;
    }
  }
  return out;
}

// Gives an array with one row per sample, in series order. Each row holds "time" and the value
// under the full key, such as "sleep.hr_samples", so it can be read as a row by itself.
template <class Series>
Json prefixedSeries(const Series& series, const std::string& key) {
  Json out = Json::array();
  // get_ref throws unless the value already is an array, so `out` has to start as Json::array()
  // and not as a default null.
  out.get_ref<Json::array_t&>().reserve(series.size());
  for (const auto& [t, v] : series) {
    Json row = Json::object();
    row["time"] = core::dateTimeValue(DateTime::fromQDateTime(t));
    if constexpr (std::is_same_v<typename Series::mapped_type, SleepPhase>) {
      row[key] = phaseOrdinal(v);
    } else {
      row[key] = v;
    }
    out.push_back(std::move(row));
  }
  return out;
}

// The running hash is shifted into the result, so the order in which values are mixed matters,
// which plain XOR would not give.
std::size_t sleepHashMix(std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

// Works from the instant, as QDateTime's equality does, so the same moment held in two time zones
// hashes alike.
std::size_t sleepTimeHash(const QDateTime& t) { return t.isValid() ? qHash(t.toMSecsSinceEpoch()) : 0; }

// Absent values share one fixed hash. Two different values may still collide, which a hash allows;
// equal ones must agree.
template <class T>
std::size_t sleepOptionalHash(const std::optional<T>& v) {
  if (!v) return 0x51;
  if constexpr (std::is_same_v<T, QString>) {
    return qHash(*v);
  } else {
    return std::hash<T>{}(*v);
  }
}

// Starts from the number of samples, then mixes time and value in turn. Equal series must
// therefore iterate in the same order to hash alike, as ordered maps do.
template <class Series>
std::size_t sleepSeriesHash(const Series& s) {
  std::size_t h = s.size();
  for (const auto& [t, v] : s) {
    h = sleepHashMix(h, sleepTimeHash(t));
    if constexpr (std::is_same_v<typename Series::mapped_type, SleepPhase>) {
      h = sleepHashMix(h, static_cast<std::size_t>(v));
    } else {
      h = sleepHashMix(h, std::hash<typename Series::mapped_type>{}(v));
    }
  }
  return h;
}

// No data counts as 0, raw JSON is hashed through its compact text, and a provider's record
// supplies its own hash. A type added to the variant needs a hash() here and a toJson() in
// sleepDataToJson, or the visits do not compile.
std::size_t sleepDataHash(const SleepData& data) {
  return std::visit(
      [](const auto& d) -> std::size_t {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, std::monostate>) {
          return 0;
        } else if constexpr (std::is_same_v<D, Json>) {
          return std::hash<std::string>{}(d.dump());
        } else {
          return d.hash();
        }
      },
      data);
}

// An empty series reads "{}". QString::number keeps six significant digits of a double, so
// 12.3456789 reads 12.3457; this text is for reading, not for restoring values.
QString sleepSeriesText(const auto& series) {
  QStringList parts;
  for (const auto& [t, v] : series) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, SleepPhase>) {
      parts << sleepIsoText(t) + QStringLiteral(": ") + toString(v);
    } else {
      parts << sleepIsoText(t) + QStringLiteral(": ") + QString::number(v);
    }
  }
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// A stored text "null" and an absent value look the same here.
template <class T>
QString sleepValueText(const std::optional<T>& v) {
  if (!v) return QStringLiteral("null");
  if constexpr (std::is_same_v<T, QString>) {
    return *v;
  } else {
    return QString::number(*v);
  }
}

}  // namespace

QString toString(SleepPhase phase) {
  // The switch has no default, so compilers that check enum switches can report an enumerator left
  // out.
  switch (phase) {
    case SleepPhase::rem: return QStringLiteral("SleepPhase.rem");
    case SleepPhase::deep: return QStringLiteral("SleepPhase.deep");
    case SleepPhase::light: return QStringLiteral("SleepPhase.light");
    case SleepPhase::awake: return QStringLiteral("SleepPhase.awake");
  }
  // Reached only by a value outside the enumerators, such as one cast from a stray number; it
  // reads as awake.
  return QStringLiteral("SleepPhase.awake");
}

QString toString(SleepMetricValueType type) {
  switch (type) {
    case SleepMetricValueType::stringType: return QStringLiteral("SleepMetricValueType.stringType");
    case SleepMetricValueType::intType: return QStringLiteral("SleepMetricValueType.intType");
    case SleepMetricValueType::doubleType: return QStringLiteral("SleepMetricValueType.doubleType");
    case SleepMetricValueType::dateTimeType: return QStringLiteral("SleepMetricValueType.dateTimeType");
    case SleepMetricValueType::boolType: return QStringLiteral("SleepMetricValueType.boolType");
  }
  // Values outside the enumerators are named as the string type.
  return QStringLiteral("SleepMetricValueType.stringType");
}

// An empty variant becomes null and raw JSON passes through unchanged; a provider's record is
// asked for its own form.
Json sleepDataToJson(const SleepData& data) {
  return std::visit(
      [](const auto& d) -> Json {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<D, Json>) {
          return d;
        } else {
          return d.toJson();
        }
      },
      data);
}

// The message reads "key: reason", so a bad day column gives text beginning "day: not an ISO-8601
// date". The key is also kept apart for callers that need it without parsing the message.
SleepMapError::SleepMapError(const QString& key, const QString& reason)
    : std::runtime_error((key + QStringLiteral(": ") + reason).toStdString()), key_(key) {}

// UTC instants end in "Z". Others are converted to the machine's local time and carry no offset,
// so their text depends on the zone the program runs in.
QString sleepIsoText(const QDateTime& instant) {
  if (!instant.isValid()) return QString();
  // UTC has to be tested before the conversion below, which would turn it into local time and lose
  // the mark.
  if (instant.timeSpec() == Qt::UTC) return instant.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
  return instant.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Makes a piece of a provider key from free text. " My Watch (2) " is trimmed, its letters and
// digits are kept and the runs between them become single underscores, giving "My_Watch_2".
QString normalizeProviderKeySegment(const QString& segment) {
  const QString trimmed = segment.trimmed();
  // Blank input is answered here, before the loop, so a missing source still gets a readable key.
  if (trimmed.isEmpty()) return QStringLiteral("unknown");
  // Runs outside [A-Za-z0-9_-] and runs of "_" become one "_"; none is left at either end.
  const auto allowed = [](QChar c) {
    // The underscore is deliberately not in this set: it counts as a separator like a space, which
    // is how "a__b" becomes "a_b" while "apple_health" comes out unchanged.
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-';
  };
  QString out;
  out.reserve(trimmed.size());
  bool pendingUnderscore = false;
  for (const QChar c : trimmed) {
    if (allowed(c)) {
      // The underscore is written only when another allowed character follows. A run at the start
      // finds `out` still empty, and a run at the end is never followed, so neither leaves a mark.
      if (pendingUnderscore && !out.isEmpty()) out += QLatin1Char('_');
      pendingUnderscore = false;
      out += c;
    } else {
      pendingUnderscore = true;
    }
  }
  return out;
}

// Every integration but Apple Health has one key whatever source is passed, for example
// "integration:oura". Apple Health nights are split by source, and with neither id nor name the
// key is "apple_health:unknown".
QString buildSleepProviderKey(const QString& integration, const std::optional<QString>& sourceId,
                              const std::optional<QString>& sourceName) {
  if (integration != QLatin1String("apple_health"))
    return QStringLiteral("integration:") + normalizeProviderKeySegment(integration);
  // The id wins over the name and a blank id counts as none. Changing this order would give the
  // same source another key than results built earlier carry.
  const QString source =
      sourceId && !sourceId->trimmed().isEmpty() ? *sourceId : sourceName.value_or(QString());
  return QStringLiteral("apple_health:") + normalizeProviderKeySegment(source);
}

// For Apple Health the name comes before the id, the reverse of buildSleepProviderKey. A source
// with id "a1" and name "My Watch" has the key "apple_health:a1" and the label "Apple Health / My
// Watch".
QString buildSleepProviderLabel(const QString& integration, const std::optional<QString>& sourceId,
                                const std::optional<QString>& sourceName) {
  if (integration != QLatin1String("apple_health")) return defaultSleepProviderLabel(integration);
  const QString prefix = QStringLiteral("Apple Health / ");
  if (sourceName && !sourceName->trimmed().isEmpty()) return prefix + sourceName->trimmed();
  if (sourceId && !sourceId->trimmed().isEmpty()) return prefix + sourceId->trimmed();
  return prefix + QStringLiteral("Unknown Source");
}

// Integrations outside the table get a label made from their name: "my_watch" becomes "My Watch".
// Only the first letter of each part changes, so capitals further in are kept.
QString defaultSleepProviderLabel(const QString& integration) {
  static const QHash<QString, QString> known{{QStringLiteral("apple_health"), QStringLiteral("Apple Health")},
                                             {QStringLiteral("garmin"), QStringLiteral("Garmin")},
                                             {QStringLiteral("oura"), QStringLiteral("Oura")},
                                             {QStringLiteral("polar"), QStringLiteral("Polar")},
                                             {QStringLiteral("intervals"), QStringLiteral("Intervals")}};
  // Tested first because the splitting below would turn an empty name into an empty label.
  if (integration.isEmpty()) return QStringLiteral("Unknown");
  if (const auto it = known.constFind(integration); it != known.cend()) return *it;
  QStringList parts;
  for (const QString& part : integration.split(QLatin1Char('_'))) {
    // Doubled, leading or trailing underscores give empty parts, which would otherwise show as
    // extra spaces.
    if (part.isEmpty()) continue;
    parts << part.left(1).toUpper() + part.mid(1);
  }
  return parts.join(QLatin1Char(' '));
}

// Pads the year to four digits and month and day to two, so the fifth of March ends in "-03-05"
// and days with four-digit years sort as text in calendar order.
QString sleepCalendarDateString(const QDateTime& date) {
  const QDate d = dateOnly(date).date();
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// Gives hours, minutes and seconds, dropping fractions: 3725.9 becomes 3725, then "1:02:05", then
// "01:02:05" after padding. Hours do not roll over into days, so 360,000 seconds read "100:00:00".
QString sleepDurationInReadableFormat(double seconds) {
  // NaN has to leave before the clamp, which would pass it on to an integer conversion that is
  // undefined for it. It reads as a bare "0", without colons.
  if (std::isnan(seconds)) return QStringLiteral("0");
  // Infinities have no whole seconds; they read as the largest span rather than undefined.
  const double clamped = std::clamp(seconds, -9.0e15, 9.0e15);
  const qint64 total = static_cast<qint64>(std::trunc(clamped));
  // The parts are taken from the magnitude, since the remainder of a negative number would put a
  // minus sign into the minutes and seconds. The clamp keeps the negation from overflowing.
  const qint64 a = total < 0 ? -total : total;
  const QString text = (total < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 3600) + QLatin1Char(':') +
                       QStringLiteral("%1").arg(a / 60 % 60, 2, 10, QLatin1Char('0')) + QLatin1Char(':') +
                       QStringLiteral("%1").arg(a % 60, 2, 10, QLatin1Char('0'));
  // Padding only widens. With a one-digit hour the minus sign already fills the eighth place, so
  // -65 seconds stay "-0:01:05" and no zero lands before the sign.
  return text.rightJustified(8, QLatin1Char('0'));
}

// The fallback passes only the integration and no source, so Apple Health nights can be told apart
// by source only when the override is set.
QString Sleep::providerKey() const { return providerKeyOverride ? *providerKeyOverride : buildSleepProviderKey(integration); }

QString Sleep::providerLabel() const {
  return providerLabelOverride ? *providerLabelOverride : buildSleepProviderLabel(integration);
}

// Writes every key for every night, with null for what is absent, so readers such as
// getAverageForSleepFields can look a field up by name. Dates are epoch milliseconds, while series
// are nested objects keyed by time text.
Json Sleep::toMap() const {
  Json m = Json::object();
  m["data"] = sleepDataToJson(data);
  m["integration"] = sleepText(integration);
  m["id"] = sleepText(id);
  m["type"] = sleepText(type);
  m["date"] = sleepMillis(date);
  m["start_time"] = sleepMillis(startTime);
  m["end_time"] = sleepMillis(endTime);
  m["duration"] = duration;
  // The averages and maxima of heart rate and HRV are plain numbers without an absent state,
  // unlike the minima. A 0 here can therefore mean that nothing was measured.
  m["hr_average"] = hrAvg;
  m["hr_max"] = hrMax;
  m["hr_min"] = sleepOptional(hrMin);
  m["hrv_average"] = hrvAvg;
  m["hrv_max"] = hrvMax;
  m["hrv_min"] = sleepOptional(hrvMin);
  // Kept whole under one key here, while toMapDomainPrefixed spreads its entries over the top
  // level.
  m["integration_data"] = integrationData ? *integrationData : Json(nullptr);
  m["unrecognized_sleep_duration"] = sleepOptional(unrecognizedSleepDuration);
  m["rem_sleep_duration"] = sleepOptional(remDuration);
  m["deep_sleep_duration"] = sleepOptional(deepSleepDuration);
  m["light_sleep_duration"] = sleepOptional(lightSleepDuration);
  m["awake_duration"] = sleepOptional(awakeDuration);
  m["breathing_max"] = sleepOptional(breathingMax);
  m["breathing_min"] = sleepOptional(breathingMin);
  m["breathing_average"] = sleepOptional(breathingAvg);
  m["sleep_score"] = sleepOptional(sleepScore);
  m["readiness_score"] = sleepOptional(readinessScore);
  m["hr_samples"] = plainSeries(hrSamples);
  m["hrv_samples"] = plainSeries(hrvSamples);
  m["breathing_samples"] = plainSeries(breathingSamples);
  m["hypnogram"] = plainSeries(hypnogram);
  m["spo2_samples"] = plainSeries(spo2Samples);
  m["stress_samples"] = plainSeries(stressSamples);
  m["stress_avg"] = sleepOptional(stressAvg);
  m["stress_min"] = sleepOptional(stressMin);
  m["stress_max"] = sleepOptional(stressMax);
  m["unmeasurable_sleep_duration"] = sleepOptional(unmeasurableSleepDuration);
  m["total_nap_duration"] = sleepOptional(totalNapDuration);
  m["start_time_offset_in_seconds"] = sleepOptional(startTimeOffsetInSeconds);
  m["total_time_in_bed"] = sleepOptional(totalTimeInBed);
  m["sleep_score_duration"] = sleepOptional(sleepScoreDuration);
  m["sleep_score_stress"] = sleepOptional(sleepScoreStress);
  m["sleep_score_awake_count"] = sleepOptional(sleepScoreAwakeCount);
  m["sleep_score_rem_percentage"] = sleepOptional(sleepScoreRemPercentage);
  m["sleep_score_restlessness"] = sleepOptional(sleepScoreRestlessness);
  m["sleep_score_light_percentage"] = sleepOptional(sleepScoreLightPercentage);
  m["sleep_score_deep_percentage"] = sleepOptional(sleepScoreDeepPercentage);
  m["latency"] = sleepOptional(latency);
  // Both the device and its id may be absent, so each is tested before the id is read.
  m["device_id"] = device && device->id ? Json(*device->id) : Json(nullptr);
  m["provider_key"] = sleepText(providerKey());
  m["provider_label"] = sleepText(providerLabel());
  m["weekday"] = sleepText(weekday);
  m["weekday_number"] = weekdayNumber;
  m["start_time_from_midnight_minutes"] = startTimeFromMidnightMinutes;
  m["start_time_from_midnight_seconds"] = startTimeFromMidnightSeconds;
  m["end_time_from_midnight_minutes"] = endTimeFromMidnightMinutes;
  m["end_time_from_midnight_seconds"] = endTimeFromMidnightSeconds;
  m["start_time_from_midnight_hours"] = startTimeFromMidnightHours;
  m["end_time_from_midnight_hours"] = endTimeFromMidnightHours;
  return m;
}

// Builds the flat form used for query rows in three steps whose order matters: the fixed keys are
// appended, the provider's own entries are laid over them, and the calendar day is set last.
Json Sleep::toMapDomainPrefixed() const {
  Json m = Json::object();
  // The fixed keys are distinct: append them without the map's search for each (the range
  // reads build one of these per Garmin night).
  auto& entries = static_cast<std::vector<std::pair<const std::string, Json>>&>(m.get_ref<Json::object_t&>());
  // The fixed keys below take 57 of these 96 places, which leaves 39 for the provider's entries
  // and the calendar day before the storage has to grow.
  entries.reserve(96);
  // Appends without looking for an existing key. A key put twice would stand in the object twice,
  // so each new one has to be distinct from the others.
  const auto put = [&entries](const char* key, Json value) { entries.emplace_back(key, std::move(value)); };
  put("domainType", "sleep");
  put("sleep.data", sleepDataToJson(data));
  put("sleep.device_id", device && device->id ? Json(*device->id) : Json(nullptr));
  put("sleep.integration", sleepText(integration));
  put("sleep.provider_key", sleepText(providerKey()));
  put("sleep.provider_label", sleepText(providerLabel()));
  put("sleep.id", sleepText(id));
  put("sleep.type", sleepText(type));
  put("sleep.date", sleepMillis(date));
  put("sleep.start_time", sleepMillis(startTime));
  put("sleep.end_time", sleepMillis(endTime));
  put("sleep.duration", duration);
  put("sleep.hr_average", hrAvg);
  put("sleep.hr_max", hrMax);
  put("sleep.hr_min", sleepOptional(hrMin));
  put("sleep.hrv_average", hrvAvg);
  put("sleep.hrv_max", hrvMax);
  put("sleep.hrv_min", sleepOptional(hrvMin));
  put("sleep.rem_sleep_duration", sleepOptional(remDuration));
  put("sleep.deep_sleep_duration", sleepOptional(deepSleepDuration));
  put("sleep.light_sleep_duration", sleepOptional(lightSleepDuration));
  put("sleep.unrecognized_sleep_duration", sleepOptional(unrecognizedSleepDuration));
  put("sleep.awake_duration", sleepOptional(awakeDuration));
  put("sleep.breathing_max", sleepOptional(breathingMax));
  put("sleep.breathing_min", sleepOptional(breathingMin));
  put("sleep.breathing_average", sleepOptional(breathingAvg));
  put("sleep.sleep_score", sleepOptional(sleepScore));
  put("sleep.readiness_score", sleepOptional(readinessScore));
  // The key is passed again because each sample row names its value by the full column key, not by
  // a general "value".
  put("sleep.hr_samples", prefixedSeries(hrSamples, "sleep.hr_samples"));
  put("sleep.hrv_samples", prefixedSeries(hrvSamples, "sleep.hrv_samples"));
  put("sleep.breathing_samples", prefixedSeries(breathingSamples, "sleep.breathing_samples"));
  put("sleep.hypnogram", prefixedSeries(hypnogram, "sleep.hypnogram"));
  put("sleep.spo2_samples", prefixedSeries(spo2Samples, "sleep.spo2_samples"));
  put("sleep.stress_samples", prefixedSeries(stressSamples, "sleep.stress_samples"));
  put("sleep.stress_avg", sleepOptional(stressAvg));
  put("sleep.stress_min", sleepOptional(stressMin));
  put("sleep.stress_max", sleepOptional(stressMax));
  put("sleep.unmeasurable_sleep_duration", sleepOptional(unmeasurableSleepDuration));
  put("sleep.total_nap_duration", sleepOptional(totalNapDuration));
  put("sleep.start_time_offset_in_seconds", sleepOptional(startTimeOffsetInSeconds));
  put("sleep.total_time_in_bed", sleepOptional(totalTimeInBed));
  put("sleep.sleep_score_duration", sleepOptional(sleepScoreDuration));
  put("sleep.sleep_score_stress", sleepOptional(sleepScoreStress));
  put("sleep.sleep_score_awake_count", sleepOptional(sleepScoreAwakeCount));
  put("sleep.sleep_score_rem_percentage", sleepOptional(sleepScoreRemPercentage));
  put("sleep.sleep_score_restlessness", sleepOptional(sleepScoreRestlessness));
  put("sleep.sleep_score_light_percentage", sleepOptional(sleepScoreLightPercentage));
  put("sleep.sleep_score_deep_percentage", sleepOptional(sleepScoreDeepPercentage));
  put("sleep.latency", sleepOptional(latency));
  put("sleep.weekday", sleepText(weekday));
  put("sleep.weekday_number", weekdayNumber);
  put("sleep.start_time_from_midnight_minutes", startTimeFromMidnightMinutes);
  put("sleep.start_time_from_midnight_seconds", startTimeFromMidnightSeconds);
  put("sleep.end_time_from_midnight_minutes", endTimeFromMidnightMinutes);
  put("sleep.end_time_from_midnight_seconds", endTimeFromMidnightSeconds);
  put("sleep.start_time_from_midnight_hours", startTimeFromMidnightHours);
  put("sleep.end_time_from_midnight_hours", endTimeFromMidnightHours);
  // Uses the searching operator[], so an entry named like a fixed key replaces its value:
  // "duration" overwrites "sleep.duration". That is why this runs after the puts, which would
  // append a second entry instead. Data that is not an object is skipped.
  if (integrationData && integrationData->is_object())
    for (auto it = integrationData->begin(); it != integrationData->end(); ++it) m["sleep." + it.key()] = it.value();
  // Drops a calendar date that came with the provider's entries, so the night's own day is written
  // and the key stands last in the object.
  m.erase("sleep.calendar_date");
  m["sleep.calendar_date"] = sleepCalendarDateString(date).toStdString();
  return m;
}

// The text is compact, without line breaks or indentation, and holds the same keys as toMap.
QString Sleep::toJson() const { return QString::fromStdString(toMap().dump()); }

// Shows a selection of the fields, ending with the hypnogram. Texts are neither quoted nor
// escaped, so the result suits logs and not parsing.
QString Sleep::toString() const {
  const auto t = [](const QDateTime& d) { return sleepIsoText(d); };
  QStringList p;
  p << QStringLiteral("data: ") + QString::fromStdString(sleepDataToJson(data).dump())
    << QStringLiteral("integration: ") + integration << QStringLiteral("id: ") + id << QStringLiteral("type: ") + type
    << QStringLiteral("date: ") + t(date) << QStringLiteral("startTime: ") + t(startTime)
    << QStringLiteral("endTime: ") + t(endTime) << QStringLiteral("duration: ") + QString::number(duration)
    << QStringLiteral("hrAvg: ") + QString::number(hrAvg) << QStringLiteral("hrMax: ") + QString::number(hrMax)
    << QStringLiteral("hrMin: ") + sleepValueText(hrMin) << QStringLiteral("hrvAvg: ") + QString::number(hrvAvg)
    << QStringLiteral("hrvMax: ") + QString::number(hrvMax) << QStringLiteral("hrvMin: ") + sleepValueText(hrvMin)
    << QStringLiteral("remDuration: ") + sleepValueText(remDuration)
    << QStringLiteral("deepSleepDuration: ") + sleepValueText(deepSleepDuration)
    << QStringLiteral("lightSleepDuration: ") + sleepValueText(lightSleepDuration)
    << QStringLiteral("awakeDuration: ") + sleepValueText(awakeDuration)
    << QStringLiteral("breathingMax: ") + sleepValueText(breathingMax)
    << QStringLiteral("breathingMin: ") + sleepValueText(breathingMin)
    << QStringLiteral("breathingAvg: ") + sleepValueText(breathingAvg)
    << QStringLiteral("sleepScore: ") + sleepValueText(sleepScore)
    << QStringLiteral("readinessScore: ") + sleepValueText(readinessScore)
    << QStringLiteral("hrSamples: ") + sleepSeriesText(hrSamples)
    << QStringLiteral("hrvSamples: ") + sleepSeriesText(hrvSamples)
    << QStringLiteral("breathingSamples: ") + sleepSeriesText(breathingSamples)
    << QStringLiteral("hypnogram: ") + sleepSeriesText(hypnogram);
  return QStringLiteral("Sleep(") + p.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Date-times are compared as instants, so the same moment in two zones is equal. Fields not
// listed, such as the stress values and the parts of the sleep score, do not make two nights
// differ.
bool Sleep::operator==(const Sleep& o) const {
  return data == o.data && integration == o.integration && id == o.id && type == o.type && date == o.date &&
         startTime == o.startTime && endTime == o.endTime && duration == o.duration && hrAvg == o.hrAvg &&
         hrMax == o.hrMax && hrMin == o.hrMin && hrvAvg == o.hrvAvg && hrvMax == o.hrvMax && hrvMin == o.hrvMin &&
         remDuration == o.remDuration && deepSleepDuration == o.deepSleepDuration &&
         lightSleepDuration == o.lightSleepDuration && awakeDuration == o.awakeDuration &&
         breathingMax == o.breathingMax && breathingMin == o.breathingMin && breathingAvg == o.breathingAvg &&
         sleepScore == o.sleepScore && readinessScore == o.readinessScore && deviceId == o.deviceId &&
         hrSamples == o.hrSamples && hrvSamples == o.hrvSamples && breathingSamples == o.breathingSamples &&
         hypnogram == o.hypnogram && latency == o.latency && weekday == o.weekday &&
         weekdayNumber == o.weekdayNumber && startTimeFromMidnightMinutes == o.startTimeFromMidnightMinutes &&
         startTimeFromMidnightSeconds == o.startTimeFromMidnightSeconds &&
         endTimeFromMidnightMinutes == o.endTimeFromMidnightMinutes &&
         endTimeFromMidnightSeconds == o.endTimeFromMidnightSeconds &&
         startTimeFromMidnightHours == o.startTimeFromMidnightHours &&
         endTimeFromMidnightHours == o.endTimeFromMidnightHours && totalTimeInBed == o.totalTimeInBed;
}

// Takes in the same fields as operator==. A field hashed here but not compared there could give
// equal nights different hashes and break lookups in hashed containers. Every sample of the four
// compared series is visited, so the cost grows with their length.
std::size_t Sleep::hash() const {
  std::size_t h = sleepDataHash(data);
  const std::size_t parts[] = {qHash(integration), qHash(id), qHash(type), sleepTimeHash(date), sleepTimeHash(startTime),
                               sleepTimeHash(endTime), std::hash<qint64>{}(duration), std::hash<qint64>{}(hrAvg),
                               std::hash<qint64>{}(hrMax), sleepOptionalHash(hrMin), std::hash<qint64>{}(hrvAvg),
                               std::hash<qint64>{}(hrvMax), sleepOptionalHash(hrvMin), sleepOptionalHash(remDuration),
                               sleepOptionalHash(deepSleepDuration), sleepOptionalHash(lightSleepDuration),
                               sleepOptionalHash(awakeDuration), sleepOptionalHash(breathingMax),
                               sleepOptionalHash(breathingMin), sleepOptionalHash(breathingAvg),
                               sleepOptionalHash(sleepScore), sleepOptionalHash(readinessScore),
                               sleepOptionalHash(deviceId), sleepSeriesHash(hrSamples), sleepSeriesHash(hrvSamples),
                               sleepSeriesHash(breathingSamples), sleepSeriesHash(hypnogram),
                               sleepOptionalHash(latency), qHash(weekday), std::hash<qint64>{}(weekdayNumber),
                               std::hash<qint64>{}(startTimeFromMidnightMinutes),
                               std::hash<qint64>{}(startTimeFromMidnightSeconds),
                               std::hash<qint64>{}(endTimeFromMidnightMinutes),
                               std::hash<qint64>{}(endTimeFromMidnightSeconds),
                               std::hash<qint64>{}(startTimeFromMidnightHours),
                               std::hash<qint64>{}(endTimeFromMidnightHours), sleepOptionalHash(totalTimeInBed)};
  // Each field hashed with its place, so equal values in two fields do not cancel out.
  std::size_t place = 1;
  // `place` rises with each entry, so a field's position in the array is part of the result, and
  // moving an entry changes the hash of every night.
  for (const std::size_t p : parts) h ^= sleepHashMix(place++, p);
  return h;
}

}  // namespace vadavuv::sleep
