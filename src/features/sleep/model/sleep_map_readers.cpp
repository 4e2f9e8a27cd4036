/*
 * Rebuilds Sleep records from flat maps whose keys carry a domain prefix. One entry point,
 * sleepFromMap, works out the provider and prefix itself and decodes the provider's own phase
 * text; the other, Sleep::fromDomainPrefixedMap, expects plain "sleep." keys with the phases as a
 * series. Both share SleepMapReader for the conversions and readCommonSleepFields for the bulk of
 * the fields. A field of the wrong kind is refused with an exception, while the phase text
 * decoders log bad input and return what they could read, or nothing. Times have to be read before
 * the phase text, because the decoders date their entries from them.
 */
#include "features/sleep/model/sleep_map_readers.h"

#include "core/query_row.h"
#include "utils/json_reader.h"
#include "utils/provider_json_values.h"
#include "utils/time_utils.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

#include <cmath>

namespace vadavuv::sleep {

namespace {

// A string comes back bare, without JSON quotes, so it can be compared or parsed directly; other
// kinds go through the shared value formatter.
QString jsonTextForm(const Json& v) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return core::valueText(v);
}

// An absent key and an explicit null both give nullptr, so the readers treat them alike. The
// pointer refers into the map and lasts no longer than that entry.
const Json* sleepMapValue(const Json& map, const std::string& key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

// Being noreturn lets value-returning readers such as optionalInt and date end in a refusal
// without a dummy return.
[[noreturn]] void refuseSleepValue(const std::string& key, const QString& reason) {
  throw SleepMapError(QString::fromStdString(key), reason);
}

// The conversions of the map readers, under one key prefix.
class SleepMapReader {
 public:
  // The map is held by reference and must outlive the reader. The prefix includes its trailing
  // dot: "sleep." and "hr_max" make "sleep.hr_max", which is also the key named in errors.
  SleepMapReader(const Json& map, std::string prefix) : map_(map), prefix_(std::move(prefix)) {}

  std::string key(const char* suffix) const { return prefix_ + suffix; }
  const Json* value(const char* suffix) const { return sleepMapValue(map_, key(suffix)); }

  QString text(const char* suffix) const { return optionalText(suffix).value_or(QString()); }
  // Strict: a present value that is not a string throws, whereas textForm accepts other kinds and
  // converts them.
  std::optional<QString> optionalText(const char* suffix) const {
    const Json* v = value(suffix);
    if (!v) return std::nullopt;
    if (!v->is_string()) refuseSleepValue(key(suffix), QStringLiteral("expected a text"));
    return QString::fromStdString(v->get<std::string>());
  }
  // The lenient reading, for identifiers and labels that may be stored as a number or other kind.
  std::optional<QString> textForm(const char* suffix) const {
    const Json* v = value(suffix);
    if (!v) return std::nullopt;
    return jsonTextForm(*v);
  }
  // Absent or null gives nullopt; a text or boolean throws. Fractions are cut toward zero, so 7.9
  // reads as 7 and -7.9 as -7.
  std::optional<qint64> optionalInt(const char* suffix) const {
    const Json* v = value(suffix);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<qint64>();
    if (v->is_number_float()) {
      const double d = v->get<double>();
      // The bound sits just under 2^63 (about 9.22e18). Casting a NaN, an infinity or a larger
      // double to qint64 would be undefined behaviour, so these are refused first.
      if (!std::isfinite(d) || std::abs(d) >= 9.2e18) refuseSleepValue(key(suffix), QStringLiteral("expected a number"));
      return static_cast<qint64>(std::trunc(d));
    }
    refuseSleepValue(key(suffix), QStringLiteral("expected a number"));
  }
  qint64 intOrZero(const char* suffix) const { return optionalInt(suffix).value_or(0); }
  // For fields where zero is a real value, so that a missing one cannot be passed off as 0.
  qint64 requiredInt(const char* suffix) const {
    const auto v = optionalInt(suffix);
    if (!v) refuseSleepValue(key(suffix), QStringLiteral("missing"));
    return *v;
  }
  std::optional<double> optionalReal(const char* suffix) const {
    const Json* v = value(suffix);
    if (!v) return std::nullopt;
    if (!v->is_number()) refuseSleepValue(key(suffix), QStringLiteral("expected a number"));
    return v->get<double>();
  }
  // A sleep without its times is no sleep: never dated "now".
  QDateTime date(const char* suffix) const {
    // Three forms are tried in turn: a typed date-time value, an integer taken as epoch
    // milliseconds in local time, and a text for the general date parser. Anything else, such as a
    // fractional number, is refused.
    const Json* v = value(suffix);
    if (!v) refuseSleepValue(key(suffix), QStringLiteral("missing date"));
    if (const auto dt = core::dateTimeOf(*v)) return dt->toQDateTime();
    if (v->is_number_integer()) return QDateTime::fromMSecsSinceEpoch(v->get<qint64>(), Qt::LocalTime);
    if (v->is_string()) {
      // A parser exception and an invalid result both lead to the refusal below, so the caller
      // gets a SleepMapError naming the key and the offending text.
      try {
        const QDateTime parsed = attemptToParseDateValue(*v);
        if (parsed.isValid()) return parsed;
      } catch (const std::exception&) {
      }
      refuseSleepValue(key(suffix), QStringLiteral("not a date: ") + jsonTextForm(*v));
    }
    refuseSleepValue(key(suffix), QStringLiteral("expected a date"));
  }

  // Reads a list of sample rows into a time-ordered map. An absent series is empty, but one
  // malformed row refuses the whole series. Of two rows with the same time, the later one in the
  // list wins.
  template <class T>
  std::map<QDateTime, T> series(const char* suffix) const {
    std::map<QDateTime, T> out;
    const Json* v = value(suffix);
    if (!v) return out;
    const std::string k = key(suffix);
    if (!v->is_array()) refuseSleepValue(k, QStringLiteral("expected a list of samples"));
    for (const Json& row : *v) {
      if (!row.is_object()) refuseSleepValue(k, QStringLiteral("expected a list of samples"));
      // The time key is bare, without the prefix that the value's key carries.
      const auto t = row.find("time");
      const auto dt = t == row.end() ? std::nullopt : core::dateTimeOf(*t);
      if (!dt) refuseSleepValue(k, QStringLiteral("a sample without a date-time"));
      // The value normally sits under the series' own full key, as in {"time": ...,
      // "sleep.hr_samples": 52}; a plain "value" key is the fallback.
      auto val = row.find(k);
      if (val == row.end()) val = row.find("value");
      if (val == row.end() || !val->is_number()) refuseSleepValue(k, QStringLiteral("a sample without a number"));
      const QDateTime when = dt->toQDateTime();
      if constexpr (std::is_same_v<T, SleepPhase>) {
        // The range is checked before the cast because the ordinal becomes an enum value directly:
        // 2 turns into light, while 4 would be no phase at all.
        if (!val->is_number_integer() || val->get<qint64>() < 0 || val->get<qint64>() > 3)
          refuseSleepValue(k, QStringLiteral("a phase outside 0 to 3"));
        out[when] = static_cast<SleepPhase>(val->get<int>());
      } else if constexpr (std::is_same_v<T, int>) {
        out[when] = static_cast<int>(jsonIntValue(*val, k));
      } else {
        out[when] = val->get<double>();
      }
    }
    return out;
  }

 private:
  const Json& map_;
  std::string prefix_;
};

// The fields both readers take alike.
void readCommonSleepFields(const SleepMapReader& r, Sleep& s) {
  // Clears the source record, so a caller that has one to keep must set it after this call. Of the
  // fields below, date, start_time and end_time are mandatory; the others fall back to zero, an
  // empty text or nullopt.
  s.data = std::monostate{};
  s.id = r.text("id");
  s.type = r.text("type");
  s.date = r.date("date");
  s.startTime = r.date("start_time");
  s.endTime = r.date("end_time");
  s.duration = r.intOrZero("duration");
  s.hrAvg = r.intOrZero("hr_average");
  s.hrMax = r.intOrZero("hr_max");
  s.hrMin = r.optionalInt("hr_min");
  s.hrvAvg = r.intOrZero("hrv_average");
  s.hrvMax = r.intOrZero("hrv_max");
  s.hrvMin = r.optionalInt("hrv_min");
  // Overwrites the struct's default of 0: when the key is missing the field ends up as nullopt,
  // not zero.
  s.unrecognizedSleepDuration = r.optionalInt("unrecognized_sleep_duration");
  s.remDuration = r.optionalInt("rem_sleep_duration");
  s.deepSleepDuration = r.optionalInt("deep_sleep_duration");
  s.lightSleepDuration = r.optionalInt("light_sleep_duration");
  s.awakeDuration = r.optionalInt("awake_duration");
  s.breathingMax = r.optionalReal("breathing_max");
  s.breathingMin = r.optionalReal("breathing_min");
  s.breathingAvg = r.optionalReal("breathing_average");
  s.sleepScore = r.optionalInt("sleep_score");
  s.readinessScore = r.optionalInt("readiness_score");
  // Read leniently, so an override stored as a number does not refuse the whole record.
  s.providerKeyOverride = r.textForm("provider_key");
  s.providerLabelOverride = r.textForm("provider_label");
  s.hrSamples = r.series<int>("hr_samples");
  s.hrvSamples = r.series<int>("hrv_samples");
  s.breathingSamples = r.series<double>("breathing_samples");
  s.spo2Samples = r.series<int>("spo2_samples");
  s.stressSamples = r.series<int>("stress_samples");
  s.stressAvg = r.optionalInt("stress_avg");
  s.stressMin = r.optionalInt("stress_min");
  s.stressMax = r.optionalInt("stress_max");
  s.unmeasurableSleepDuration = r.optionalInt("unmeasurable_sleep_duration");
  s.totalNapDuration = r.optionalInt("total_nap_duration");
  s.startTimeOffsetInSeconds = r.optionalInt("start_time_offset_in_seconds");
  s.totalTimeInBed = r.optionalInt("total_time_in_bed");
  s.sleepScoreDuration = r.optionalText("sleep_score_duration");
  s.sleepScoreStress = r.optionalText("sleep_score_stress");
  s.sleepScoreAwakeCount = r.optionalText("sleep_score_awake_count");
  s.sleepScoreRemPercentage = r.optionalText("sleep_score_rem_percentage");
  s.sleepScoreRestlessness = r.optionalText("sleep_score_restlessness");
  s.sleepScoreLightPercentage = r.optionalText("sleep_score_light_percentage");
  s.sleepScoreDeepPercentage = r.optionalText("sleep_score_deep_percentage");
  s.latency = r.optionalInt("latency");
  // Weekday and its number are taken as stored and not recomputed from the date, so a map without
  // them yields an empty text and 0.
  s.weekday = r.text("weekday");
  s.weekdayNumber = r.intOrZero("weekday_number");
}

// Yields a JSON object or nullopt; each failure is logged under the label, so callers just return
// an empty result. The size limit is tested before conversion and parsing, which keeps oversized
// text from costing either.
std::optional<Json> parseSleepJsonSafely(const QString& text, const QString& label) {
  if (text.size() > kMaxSleepJsonChars) {
    getLogger().error(QStringLiteral("%1: Input too large (%2 chars), max is %3").arg(label).arg(text.size()).arg(kMaxSleepJsonChars));
    return std::nullopt;
  }
  const std::string utf8 = text.toStdString();
  auto read = readJson(utf8);
  if (read.isFailure()) {
    getLogger().error(label + QStringLiteral(": Invalid JSON - ") + QString::fromStdString(read.error().message));
    return std::nullopt;
  }
  if (!read.value().is_object()) {
    getLogger().error(label + QStringLiteral(": expected a JSON object, got ") +
                      QString::fromUtf8(read.value().type_name()));
    return std::nullopt;
  }
  // Moves the parsed document out of the result, which is discarded here, instead of copying it.
  return std::move(read.value());
}

}  // namespace

// The literal "null" counts as empty, matched exactly. Without that, the Oura decoder would read
// its four letters as four unknown phases and produce twenty minutes of awake.
bool isEmptySleepInput(const QString& text) {
  return text.isEmpty() || text.trimmed().isEmpty() || text == QLatin1String("null");
}

// Case and surrounding blanks are ignored. An unknown level still yields an entry, as awake, so
// the phase before it ends at the right instant instead of running on.
SleepPhase garminSleepPhaseFromString(const QString& text) {
  const QString level = text.toLower().trimmed();
  if (level == QLatin1String("light")) return SleepPhase::light;
  if (level == QLatin1String("deep")) return SleepPhase::deep;
  if (level == QLatin1String("rem")) return SleepPhase::rem;
  if (level == QLatin1String("awake")) return SleepPhase::awake;
  getLogger().warning(QStringLiteral("Unknown Garmin sleep level: \"%1\", defaulting to awake").arg(text));
  return SleepPhase::awake;
}

// Keys are normally seconds from the start of sleep and values level names. A bad key is skipped
// with a warning and the rest of the night is kept.
Hypnogram parseGarminHypnogram(const QString& text, const QDateTime& startTime) {
  Hypnogram out;
  if (isEmptySleepInput(text)) return out;
  const auto json = parseSleepJsonSafely(text, QStringLiteral("Garmin hypnogram"));
  if (!json) return out;
  const qint64 startMs = startTime.toMSecsSinceEpoch();
  for (auto it = json->begin(); it != json->end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    bool ok = false;
    const qint64 offset = key.toLongLong(&ok);
    // Rows synced before the levels were stored as offsets hold epoch milliseconds to the
    // store's codes (1 light, 2 deep, 3 REM, else awake); they read as what they mean.
    // Only instants of the night's day (an hour's margin either side) are taken.
    if (ok && offset > 86'400 && it.value().is_number()) {
      // In milliseconds, the window runs from 1 hour before the start to 25 hours after it (a day
      // plus the margin).
      if (offset < startMs - 3'600'000 || offset > startMs + 90'000'000) {
        getLogger().warning(QStringLiteral("Garmin sleep level at %1 lies outside the night, skipping").arg(key));
        continue;
      }
      const qint64 code = it.value().is_number_integer() ? it.value().get<qint64>() : static_cast<qint64>(it.value().get<double>());
      out[QDateTime::fromMSecsSinceEpoch(offset, Qt::LocalTime)] =
          code == 1 ? SleepPhase::light : code == 2 ? SleepPhase::deep : code == 3 ? SleepPhase::rem : SleepPhase::awake;
      continue;
    }
    // Reached by large keys too when their value is not a number, since those do not match the
    // epoch form above. Both 0 and 86400 are accepted.
    if (!ok || offset < 0 || offset > 86'400) {
      getLogger().warning(
          QStringLiteral("Invalid Garmin timestamp offset: \"%1\" (must be 0-86400 seconds), skipping").arg(key));
      continue;
    }
    // With a start of 23:00, the key "5400" adds 5,400,000 ms and lands at 00:30 the next day.
    out[QDateTime::fromMSecsSinceEpoch(startMs + offset * 1000, Qt::LocalTime)] =
        garminSleepPhaseFromString(jsonTextForm(it.value()));
  }
  return out;
}

// Keys are clock times without a date, "HH:MM", so the day of each has to be inferred from the
// reference time and from the other keys.
Hypnogram parsePolarHypnogram(const QString& text, const QDateTime& referenceTime) {
  Hypnogram out;
  if (isEmptySleepInput(text)) return out;
  const auto json = parseSleepJsonSafely(text, QStringLiteral("Polar hypnogram"));
  if (!json || json->empty()) return out;
  // A separate pass over the keys is needed because the day of an evening entry depends on whether
  // any morning entry exists, which may come later in the iteration.
  bool earlyHours = false;
  for (auto it = json->begin(); it != json->end() && !earlyHours; ++it) {
    const QString key = QString::fromStdString(it.key());
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 1) continue;
    bool ok = false;
    const int hour = key.left(colon).toInt(&ok);
    earlyHours = ok && hour < 12;
  }
  const QDate referenceDay = referenceTime.date();
  const QDate dayBefore = referenceTime.addSecs(-86'400).date();
  for (auto it = json->begin(); it != json->end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    const QStringList parts = key.split(QLatin1Char(':'));
    if (parts.size() != 2) {
      getLogger().warning(QStringLiteral("Invalid Polar time format: \"%1\", skipping").arg(key));
      continue;
    }
    bool hourOk = false, minuteOk = false;
    const int hour = parts[0].toInt(&hourOk);
    const int minute = parts[1].toInt(&minuteOk);
    if (!hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0 || minute > 59) {
      getLogger().warning(QStringLiteral("Invalid Polar time: \"%1\", skipping").arg(key));
      continue;
    }
    // With a reference on 11 March and keys "23:10" and "02:30", the first is dated 10 March and
    // the second 11 March. Without a key before noon nothing moves back, so an afternoon nap at
    // "13:00" stays on the reference day.
    const QDate day = earlyHours && hour >= 12 ? dayBefore : referenceDay;
    const QDateTime instant(day, QTime(hour, minute), Qt::LocalTime);
    // The code may be a number or a number written as text; the text is tried once the numeric
    // conversion has thrown. If both fail, code stays empty.
    std::optional<qint64> code;
    try {
      code = jsonIntValue(it.value(), it.key());
    } catch (const JsonValueError&) {
      bool ok = false;
      const qint64 parsed = jsonTextForm(it.value()).toLongLong(&ok);
      if (ok) code = parsed;
    }
    if (!code) {
      getLogger().warning(
          QStringLiteral("Invalid Polar phase value: \"%1\", defaulting to awake").arg(jsonTextForm(it.value())));
    }
    // An empty code matches none of the comparisons, so unreadable values, like codes other than 1
    // to 3, remain awake.
    SleepPhase phase = SleepPhase::awake;
    if (code == 1) phase = SleepPhase::light;
    if (code == 2) phase = SleepPhase::deep;
    if (code == 3) phase = SleepPhase::rem;
    out[instant] = phase;
  }
  return out;
}

// All or nothing, unlike the Garmin and Polar decoders: one key that is no date-time discards the
// whole night. An unknown phase name is milder and just reads as awake; names must match in lower
// case.
Hypnogram parseAppleHealthHypnogram(const QString& text) {
  Hypnogram out;
  try {
    auto read = readJson(text.toStdString());
    if (read.isFailure()) throw std::runtime_error(read.error().message);
    if (!read.value().is_object()) throw std::runtime_error("expected a JSON object");
    for (auto it = read.value().begin(); it != read.value().end(); ++it) {
      const auto when = tryParseIsoDateTime(QString::fromStdString(it.key()));
      if (!when) throw std::runtime_error("\"" + it.key() + "\" is no date-time");
      SleepPhase phase = SleepPhase::awake;
      if (it->is_string()) {
        const std::string name = it->get<std::string>();
        if (name == "rem") phase = SleepPhase::rem;
        else if (name == "deep") phase = SleepPhase::deep;
        else if (name == "light") phase = SleepPhase::light;
      }
      out[*when] = phase;
    }
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Error parsing hypnogram: ") + QString::fromUtf8(e.what()), QString::fromUtf8(e.what()));
    // Entries stored before the failure are dropped as well, so a caller never gets half a night.
    out.clear();
  }
  return out;
}

// One character stands for five minutes, counted from the start. "4221" from 23:00 gives awake at
// 23:00, light at 23:05 and 23:10, and deep at 23:15.
Hypnogram parseOuraHypnogram(const QString& text, const QDateTime& startTime) {
  Hypnogram out;
  if (isEmptySleepInput(text)) return out;
  if (text.size() > kMaxOuraHypnogramChars) {
    getLogger().error(QStringLiteral("Oura hypnogram too long: %1 chars, max is %2").arg(text.size()).arg(kMaxOuraHypnogramChars));
    return out;
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    SleepPhase phase = SleepPhase::awake;
    // Oura's digits (1 deep, 2 light, 3 REM, 4 awake), read as the store and the row mapper read
    // them, so the clock graph shows a night's stages as its details do.
    switch (c.unicode()) {
      case u'0': phase = SleepPhase::awake; break;
      case u'1': phase = SleepPhase::deep; break;
      case u'2': phase = SleepPhase::light; break;
      case u'3': phase = SleepPhase::rem; break;
      case u'4': phase = SleepPhase::awake; break;
      // An unknown character still takes its five-minute slot, which keeps the times of those
      // after it right.
      default:
        getLogger().warning(QStringLiteral("Invalid Oura phase at position %1: \"%2\" (code %3), defaulting to awake")
                                .arg(i)
                                .arg(c)
                                .arg(c.unicode()));
    }
    out[startTime.addSecs(i * 300)] = phase;
  }
  return out;
}

// Evidence is weighed in order: an explicit integration entry under a provider prefix, then a
// provider prefix on any key, then a bare "integration" key. With none of these the result is
// "unknown".
QString detectSleepIntegration(const Json& map) {
  if (!map.is_object()) return QStringLiteral("unknown");
  for (auto it = map.begin(); it != map.end(); ++it) {
    // The leading dot matters: "oura.sleep.integration" matches, while "sleep.integration" without
    // a provider does not. The search ends at the first match even if its value is unusable.
    if (it.key().find(".sleep.integration") == std::string::npos) continue;
    if (it->is_string() && !it->get<std::string>().empty()) return QString::fromStdString(it->get<std::string>());
    break;
  }
  // If a map mixes prefixes, this list's order decides, not the map's. Chopping one character
  // turns "oura." into "oura".
  for (const char* provider : {"oura.", "polar.", "garmin."}) {
    for (auto it = map.begin(); it != map.end(); ++it)
      if (it.key().starts_with(provider)) return QString::fromLatin1(provider).chopped(1);
  }
  if (const Json* v = sleepMapValue(map, "integration")) {
    if (!v->is_string()) refuseSleepValue("integration", QStringLiteral("expected a text"));
    return QString::fromStdString(v->get<std::string>());
  }
  return QStringLiteral("unknown");
}

// Reads a map whose keys may or may not start with the provider's name. Throws for a non-object,
// for a missing date or time, and for values of the wrong kind.
Sleep sleepFromMap(const Json& map) {
  if (!map.is_object()) throw SleepMapError(QString(), QStringLiteral("expected a map"));
  Sleep s;
  s.integration = detectSleepIntegration(map);
  const std::string integrationPrefix = s.integration.toStdString() + ".";
  bool prefixed = false;
  // One key starting with the provider's name is enough to read all fields under, for example,
  // "oura.sleep."; otherwise the plain "sleep." prefix is used.
  for (auto it = map.begin(); it != map.end() && !prefixed; ++it) prefixed = it.key().starts_with(integrationPrefix);
  const std::string prefix = prefixed ? integrationPrefix + "sleep." : std::string("sleep.");
  // Chart rows of some providers name the night's day only as its calendar day.
  std::optional<Json> dated;
  if (!map.contains(prefix + "date")) {
    for (const char* key : {"sleep.calendar_date", "date"}) {
      if (const auto it = map.find(key); it != map.end() && it->is_string()) {
        // The input is const, so the date is added to a copy, made just when a fallback is found.
        // The iterator still points into the original map and stays valid.
        dated = map;
        (*dated)[prefix + "date"] = *it;
        break;
      }
    }
  }
  // The reader keeps a reference to whichever map is chosen, so the copy has to live until the end
  // of this function.
  const SleepMapReader r(dated ? *dated : map, prefix);
  // Must come before the phase decoding below, which relies on the start and end times set here.
  readCommonSleepFields(r, s);
  if (const Json* phases = r.value("sleep_phase"); phases && phases->is_string()) {
    const QString text = QString::fromStdString(phases->get<std::string>());
    if (s.integration == QLatin1String("oura")) s.hypnogram = parseOuraHypnogram(text, s.startTime);
    // Clock times are dated from the night's morning: the start of a night begun before midnight
    // lies on the day before the one its early hours belong to.
    if (s.integration == QLatin1String("polar")) s.hypnogram = parsePolarHypnogram(text, s.endTime);
    if (s.integration == QLatin1String("garmin")) s.hypnogram = parseGarminHypnogram(text, s.startTime);
    if (s.integration == QLatin1String("apple_health")) s.hypnogram = parseAppleHealthHypnogram(text);
  }
  // Rows built from the model (Garmin's) carry the phases as a series.
  if (s.hypnogram.empty() && r.value("hypnogram")) s.hypnogram = r.series<SleepPhase>("hypnogram");
  // Here the id must be a text, and a missing one becomes an empty string, so deviceId ends up set
  // either way.
  s.deviceId = r.text("device_id");
  // Missing offsets from midnight are tolerated as 0 here; fromDomainPrefixedMap refuses them.
  s.startTimeFromMidnightMinutes = r.intOrZero("start_time_from_midnight_minutes");
  s.startTimeFromMidnightSeconds = r.intOrZero("start_time_from_midnight_seconds");
  s.endTimeFromMidnightMinutes = r.intOrZero("end_time_from_midnight_minutes");
  s.endTimeFromMidnightSeconds = r.intOrZero("end_time_from_midnight_seconds");
  s.startTimeFromMidnightHours = r.intOrZero("start_time_from_midnight_hours");
  s.endTimeFromMidnightHours = r.intOrZero("end_time_from_midnight_hours");
  return s;
}

Sleep Sleep::fromDomainPrefixedMap(const Json& map) {
  if (!map.is_object()) throw SleepMapError(QString(), QStringLiteral("expected a map"));
  const SleepMapReader r(map, "sleep.");
  Sleep s;
  s.integration = r.text("integration");
  readCommonSleepFields(r, s);
  // Set after the common fields, since reading those resets the record. It is kept as plain JSON
  // and not turned back into a provider row.
  if (const Json* d = r.value("data")) s.data = *d;
  s.hypnogram = r.series<SleepPhase>("hypnogram");
  s.deviceId = r.textForm("device_id");
  // In this form the id is an integer, the device record's own. It is kept twice: as text in
  // deviceId, and in a Device that has nothing but its id filled in.
  if (const Json* d = r.value("device_id")) {
    if (!d->is_number_integer()) refuseSleepValue("sleep.device_id", QStringLiteral("expected an integer"));
    training::Device device;
    device.id = d->get<qint64>();
    s.device = device;
  }
  // Zero is a valid offset, meaning midnight itself, so a missing value throws instead of silently
  // defaulting.
  s.startTimeFromMidnightMinutes = r.requiredInt("start_time_from_midnight_minutes");
  s.startTimeFromMidnightSeconds = r.requiredInt("start_time_from_midnight_seconds");
  s.endTimeFromMidnightMinutes = r.requiredInt("end_time_from_midnight_minutes");
  s.endTimeFromMidnightSeconds = r.requiredInt("end_time_from_midnight_seconds");
  s.startTimeFromMidnightHours = r.requiredInt("start_time_from_midnight_hours");
  s.endTimeFromMidnightHours = r.requiredInt("end_time_from_midnight_hours");
  return s;
}

}  // namespace vadavuv::sleep
