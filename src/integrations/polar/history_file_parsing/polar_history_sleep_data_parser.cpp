/*
 * Turns a decoded sleep-result list into canonical sleep nights. parseSleepEntries walks the list,
 * passes over nights already stored, finds each night's score by its text and hands the night to
 * parseSleepEntryWithScoreAndHr. That method checks the range, reads the required fields and fills
 * one Sleep step by step: hypnogram, phase durations, heart rate, recovery and clock figures. The
 * order counts, since phase durations may be added up from the hypnogram and the integration data
 * at the end copies the heart-rate and recovery results. Helpers report a fault by throwing
 * std::invalid_argument, which the list loop turns into one refusal while the other nights go on.
 */
#include "integrations/polar/history_file_parsing/polar_history_sleep_data_parser.h"

#include <QStringList>
#include <QTime>

#include <algorithm>
#include <stdexcept>

#include "features/sleep/model/sleep_night_window.h"
#include "integrations/history_archives/export_json.h"
#include "utils/time_utils.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::polar {

namespace {

using sleep::SleepPhase;

std::invalid_argument nightFault(const std::string& what) { return std::invalid_argument(what); }

// An absent key and a JSON null are the same fault here. The reference points into the caller's
// document, so it must not outlive it.
const Json& nightRequired(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) throw nightFault(std::string("missing \"") + key + "\"");
  return *it;
}

const Json& nightObject(const Json& object, const char* key) {
  const Json& v = nightRequired(object, key);
  if (!v.is_object()) throw nightFault(std::string("\"") + key + "\" is not an object");
  return v;
}

QString nightText(const Json& object, const char* key) {
  const Json& v = nightRequired(object, key);
  if (!v.is_string()) throw nightFault(std::string("\"") + key + "\" is not a text");
  return QString::fromStdString(v.get<std::string>());
}

QDateTime nightInstant(const Json& object, const char* key) {
  const auto parsed = tryParseIsoDateTime(nightText(object, key));
  if (!parsed) throw nightFault(std::string("\"") + key + "\" is not a date-time");
  return *parsed;
}

// The division is whole, so a remainder is dropped: a count of 1999 gives 1.
qint64 durationSeconds(const QString& text) { return parseDuration(text).count() / 1000; }

std::optional<qint64> optionalDurationSeconds(const Json& object, const char* key) {
  const auto text = history::jsonText(object, key);
  if (!text) return std::nullopt;
  return durationSeconds(*text);
}

// A null pointer, a non-object, a missing key and a JSON null all give 0, so a night without a
// score result can pass a null pointer through. Only a value that is present but not numeric
// refuses the night.
double nightNumber(const Json* object, const char* key) {
  if (!object || !object->is_object()) return 0.0;
  const auto it = object->find(key);
  if (it == object->end() || it->is_null()) return 0.0;
  const auto v = history::jsonRealValue(*it);
  if (!v) throw nightFault(std::string("\"") + key + "\" is not a number");
  return *v;
}

// Any state not named here counts as awake, so an unknown text lengthens the awake time instead of
// refusing the night.
SleepPhase polarSleepPhase(const QString& state) {
  if (state == QLatin1String("REM")) return SleepPhase::rem;
  if (state == QLatin1String("NONREM1") || state == QLatin1String("NONREM2")) return SleepPhase::light;
  if (state == QLatin1String("NONREM3") || state == QLatin1String("NONREM4")) return SleepPhase::deep;
  return SleepPhase::awake;
}

// 5 is the best and 1 the worst rating; 0 stands for both no rating and an unknown text.
qint64 polarRatingScore(const std::optional<QString>& rating) {
  if (!rating) return 0;
  if (*rating == QLatin1String("SLEPT_VERY_WELL")) return 5;
  if (*rating == QLatin1String("SLEPT_QUITE_WELL")) return 4;
  if (*rating == QLatin1String("SLEPT_NORMALLY")) return 3;
  if (*rating == QLatin1String("SLEPT_QUITE_BAD")) return 2;
  if (*rating == QLatin1String("SLEPT_VERY_BAD")) return 1;
  return 0;
}

// Date-times of one series' instants on the local clock. Each local conversion asks the C
// library for the zone (a file look-up behind one lock shared by every thread), so a span whose
// two ends have the same UTC offset takes that offset for all its instants; a span across a
// change of offset converts each instant.
class SleepSeriesClock {
 public:
  // Callers pass the least and greatest instant they will convert, because only these two ends are
  // compared. With offsets of 3600 and 7200 s at the ends, offset_ stays empty and at() asks for
  // the zone each time.
  SleepSeriesClock(qint64 firstMs, qint64 lastMs) {
    const int first = QDateTime::fromMSecsSinceEpoch(firstMs).offsetFromUtc();
    if (QDateTime::fromMSecsSinceEpoch(lastMs).offsetFromUtc() == first) offset_ = first;
  }
  QDateTime at(qint64 ms) const {
    return offset_ ? QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, *offset_) : QDateTime::fromMSecsSinceEpoch(ms);
  }

 private:
  std::optional<int> offset_;
};

// The local form ("2024-05-01T23:10:00.000"), whichever way the date-time holds its offset.
std::string sleepLocalIsoText(const QDateTime& at) {
  // Date and time are written apart because Qt adds a suffix such as "+02:00" to the text of a
  // whole date-time held with a fixed offset, and none to a local one. Joined this way, both kinds
  // give the same form of key.
  return (at.date().toString(Qt::ISODate) + QLatin1Char('T') + at.time().toString(Qt::ISODateWithMs)).toStdString();
}

// Each change, then every further 30 s until the next change, in the change's phase. Changes
// outside the night (an hour's margin either side) are dropped and named: they would otherwise
// size the fill.
sleep::Hypnogram polarHypnogram(const Json& changes, const QDateTime& start, const QDateTime& end, const QString& night) {
  if (!changes.is_array()) throw nightFault("\"sleepStateChanges\" is not a list");
  const sleep::NightWindow window = sleep::nightWindow(start, end);
  const qint64 startMs = start.toMSecsSinceEpoch();
  std::vector<std::pair<qint64, SleepPhase>> points;
  QStringList outside;
  for (const Json& change : changes) {
    if (!change.is_object()) throw nightFault("a sleep state change is not an object");
    const QString offset = nightText(change, "offsetFromStart");
    const qint64 seconds = durationSeconds(offset);
    // Offset and state are both read before the window test, so a change without a state text
    // refuses the night even when it lies outside.
    const SleepPhase phase = polarSleepPhase(nightText(change, "state"));
    if (!window.contains(startMs + seconds * 1000)) {
      outside << offset;
      continue;
    }
    points.emplace_back(seconds, phase);
  }
  if (!outside.isEmpty()) {
    // The count covers all the dropped changes, but at most five offsets are listed, which keeps
    // the log line short.
    getLogger().warning(QStringLiteral("Polar night %1: dropped %2 sleep state change(s) outside the night: offsets %3")
                            .arg(night)
                            .arg(outside.size())
                            .arg(outside.mid(0, 5).join(QStringLiteral(", "))));
  }
  sleep::Hypnogram out;
  if (points.empty()) return out;
  // Pairs compare by seconds first, so this finds the earliest and latest change even if the list
  // is not in time order. The fill never passes the next change, so these two bound every instant
  // converted below. An empty list has returned already, which makes the dereferences valid.
  const auto [least, most] = std::minmax_element(points.begin(), points.end());
  const SleepSeriesClock clock(startMs + least->first * 1000, startMs + most->first * 1000);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const qint64 atMs = startMs + points[i].first * 1000;
    // A later change at the same instant replaces the phase written before it.
    out[clock.at(atMs)] = points[i].second;
    if (i + 1 < points.size()) {
      const qint64 gap = points[i + 1].first - points[i].first;
      // Light at 0 s and deep at 100 s give light at 0, 30, 60 and 90, then deep at 100. A next
      // change at the same or an earlier offset makes the gap zero or negative, so nothing is
      // filled, and the last change gets no fill at all.
      for (qint64 s = 30; s < gap; s += 30) out[clock.at(atMs + s * 1000)] = points[i].second;
    }
  }
  return out;
}

// Each entry lasts until the next one, and the last counts as 30 s, the step of the fill. Light at
// 0, 30, 60 and 90 with deep at 100 gives 100 s light and 30 s deep. An empty hypnogram sets all
// four durations to 0.
void phaseDurationsFromHypnogram(const sleep::Hypnogram& hypnogram, sleep::Sleep& out) {
  qint64 awake = 0, rem = 0, light = 0, deep = 0;
  auto add = [&](SleepPhase phase, qint64 seconds) {
    switch (phase) {
      case SleepPhase::awake: awake += seconds; break;
      case SleepPhase::rem: rem += seconds; break;
      case SleepPhase::light: light += seconds; break;
      case SleepPhase::deep: deep += seconds; break;
    }
  };
  for (auto it = hypnogram.begin(); it != hypnogram.end(); ++it) {
    const auto next = std::next(it);
    add(it->second, next == hypnogram.end() ? 30 : it->first.secsTo(next->first));
  }
  out.awakeDuration = awake;
  out.remDuration = rem;
  out.lightSleepDuration = light;
  out.deepSleepDuration = deep;
}

// Counts the seconds elapsed since the local day began, not the clock reading. On a day whose
// clock skips an hour in the night, 08:00 gives 25200, where other days give 28800.
qint64 secondsFromMidnight(const QDateTime& t) {
  const QDateTime local = t.toLocalTime();
  return local.date().startOfDay().secsTo(local);
}

// The predicate sees the instant alone, not the value, and the samples keep their order.
template <class Keep>
std::vector<std::pair<qint64, double>> samplesWhere(const std::vector<std::pair<qint64, double>>& samples, Keep keep) {
  std::vector<std::pair<qint64, double>> out;
  for (const auto& s : samples) {
    if (keep(s.first)) out.push_back(s);
  }
  return out;
}

// The night's local calendar day; nothing when "night" is not a date (the full parse refuses it).
std::optional<QDate> polarNightDate(const Json& night) {
  const auto name = night.find("night");
  if (name == night.end() || !name->is_string()) return std::nullopt;
  const auto t = tryParseIsoDateTime(QString::fromStdString(name->get<std::string>()));
  if (!t) return std::nullopt;
  return t->toLocalTime().date();
}

bool polarNightInRange(const QDate& night, const PolarSleepContext& context) {
  // Bounds are compared as local calendar days, so their time of day plays no part: a start of
  // 2024-05-01 18:00 still admits the night of 2024-05-01.
  if (context.startDate && night < context.startDate->toLocalTime().date()) return false;
  if (context.endDate && night > context.endDate->toLocalTime().date()) return false;
  return true;
}

// The phase durations as the evaluation gives them, or counted from the hypnogram.
void putNightPhaseDurations(sleep::Sleep& out, const Json& evaluation) {
  // An absent or null object falls back to the hypnogram, so out.hypnogram must be filled before
  // this call. A present object must hold all four texts, or the night is refused.
  if (const auto phases = evaluation.find("phaseDurations"); phases != evaluation.end() && !phases->is_null()) {
    if (!phases->is_object()) throw nightFault("\"phaseDurations\" is not an object");
    out.remDuration = durationSeconds(nightText(*phases, "rem"));
    out.deepSleepDuration = durationSeconds(nightText(*phases, "deep"));
    out.lightSleepDuration = durationSeconds(nightText(*phases, "light"));
    out.awakeDuration = durationSeconds(nightText(*phases, "wake"));
  } else {
    phaseDurationsFromHypnogram(out.hypnogram, out);
  }
}

// The evaluation's figures that go to the night's integration data.
struct NightAnalysis {
  // The zeros stand wherever the file lacks the figure, so a reader cannot tell a stated zero from
  // a missing one.
  qint64 cycles = 0;
  double continuity = 0.0;
  qint64 continuityClass = 0;
  qint64 totalInterruption = 0, shortInterruption = 0, longInterruption = 0;
};

// A missing container, or one of another kind, leaves its figures at 0. A figure inside a proper
// container is judged more strictly: a continuity index or class of the wrong kind refuses the
// night. The cycles are not read as a number but counted as the length of the model list.
NightAnalysis nightAnalysis(const Json& evaluation, const Json& result) {
  NightAnalysis out;
  if (const auto c = result.find("sleepCycles"); c != result.end() && c->is_object()) {
    if (const auto k = c->find("cycles"); k != c->end() && k->is_object()) {
      if (const auto m = k->find("sleepCycleModels"); m != k->end() && m->is_array()) out.cycles = static_cast<qint64>(m->size());
    }
  }
  if (const auto a = evaluation.find("analysis"); a != evaluation.end() && a->is_object()) {
    out.continuity = nightNumber(&*a, "continuityIndex");
    if (const auto k = a->find("continuityClass"); k != a->end() && !k->is_null()) {
      const auto whole = history::jsonWholeValue(*k);
      if (!whole) throw nightFault("\"continuityClass\" is not a whole number");
      out.continuityClass = *whole;
    }
  }
  if (const auto i = evaluation.find("interruptions"); i != evaluation.end() && i->is_object()) {
    out.totalInterruption = optionalDurationSeconds(*i, "totalDuration").value_or(0);
    out.shortInterruption = optionalDurationSeconds(*i, "shortDuration").value_or(0);
    out.longInterruption = optionalDurationSeconds(*i, "longDuration").value_or(0);
  }
  return out;
}

// Heart rate: every 24/7 sample whose minute (from its time) overlaps the sleep, past midnight
// too. Samples cut at 23:59:59 of the start's day would give a night begun before midnight the
// figures and series of its first hour only, and one begun after it those of the whole night.
void putNightHeartRate(sleep::Sleep& out, const QDateTime& start, const QDateTime& end, const PolarSleepContext& context) {
  // Set before the early return because the integration data dereferences hrMin, also for a night
  // without heart rate.
  out.hrMin = 0;
  if (!context.heartRate || context.heartRate->empty()) return;
  const qint64 startMs = start.toMSecsSinceEpoch(), endMs = end.toMSecsSinceEpoch();
  // The search begins one day early because a sample covers a minute and is filed under the day it
  // starts on. A sleep from 00:00:30 still overlaps the sample taken at 23:59:45 the evening
  // before.
  const QDate first = start.toLocalTime().date().addDays(-1), last = end.toLocalTime().date();
  qint64 sum = 0, count = 0, max = 0, min = 0;
  std::vector<std::pair<qint64, int>> overlapping;
  for (auto day = context.heartRate->lower_bound(first); day != context.heartRate->end() && day->first <= last; ++day) {
    for (const auto& [t, bpm] : day->second) {
      // For a sleep from 23:10:30, the sample at 23:10:00 is kept as its minute runs past the
      // start, while one at 23:09:30 ends exactly there and is left out. A sample at the very end
      // of the sleep is left out too.
      if (t >= endMs || t + 60000 <= startMs) continue;
      overlapping.emplace_back(t, bpm);
    }
  }
  if (!overlapping.empty()) {
    const auto [least, most] = std::minmax_element(overlapping.begin(), overlapping.end());
    const SleepSeriesClock clock(least->first, most->first);
    for (const auto& [t, bpm] : overlapping) out.hrSamples[clock.at(t)] = bpm;
  }
  // The figures come from the finished series, not from the overlapping list, so samples that
  // share an instant count once.
  for (const auto& [t, bpm] : out.hrSamples) {
    if (bpm > 0) {
      sum += bpm;
      ++count;
    }
    max = std::max<qint64>(max, bpm);
    // A minimum of 0 means none found yet. Readings of 0, 52 and 48 give a minimum of 48, a mean
    // of 50 and a maximum of 52, since zeros stay in the series but enter neither minimum nor
    // mean.
    if (bpm > 0 && bpm < 300 && (min == 0 || bpm < min)) min = bpm;
  }
  out.hrAvg = count > 0 ? history::roundHalfAway(double(sum) / double(count)) : 0;
  out.hrMax = max;
  out.hrMin = min;
}

// What the recovery files add that the night's integration data keeps.
struct NightRecovery {
  std::optional<double> ansStatus;
  std::optional<qint64> ansRate;
  // Remains a JSON null unless HRV samples are found, and then becomes an object of local time
  // text to rounded value.
  Json hrvText = nullptr;
};

// Recovery: the night's summary and sample set; samples inside the sleep, else those of its
// day(s).
NightRecovery putNightRecovery(sleep::Sleep& out, const QDateTime& start, const QDateTime& end, const QDate& nightDate,
                               const PolarSleepContext& context) {
  out.hrvMin = 0;
  NightRecovery recovery;
  if (context.recoveryData) {
    if (const auto s = context.recoveryData->find(nightDate); s != context.recoveryData->end()) {
      // A summary without a mean leaves 0 here, which lets the sample set supply the average
      // further down; a nonzero mean from the summary wins over the samples.
      out.hrvAvg = s->second.meanNightlyRecoveryRmssd.value_or(0);
      recovery.ansStatus = s->second.ansStatus;
      recovery.ansRate = s->second.ansRate;
    }
  }
  if (!context.recoverySamples) return recovery;
  const auto s = context.recoverySamples->find(nightDate);
  if (s == context.recoverySamples->end()) return recovery;
  const PolarNightlyRecoverySampleDataPoint& set = s->second;
  // Greatest and least are taken over the whole sample set, before the selection by sleep time
  // below, so they may come from a sample that hrvSamples does not hold.
  out.hrvMax = set.hrvMax();
  out.hrvMin = set.hrvMin();
  if (out.hrvAvg == 0) out.hrvAvg = set.hrvAvg();
  const qint64 startMs = start.toMSecsSinceEpoch(), endMs = end.toMSecsSinceEpoch();
  const QDate startDay = start.toLocalTime().date(), endDay = end.toLocalTime().date();
  auto dayOf = [](qint64 t) { return QDateTime::fromMSecsSinceEpoch(t).date(); };
  // Both bounds are exclusive: a sample exactly at the start or the end does not count as inside.
  auto inside = [&](qint64 t) { return t > startMs && t < endMs; };
  auto hrv = samplesWhere(set.hrvSamples, inside);
  // Only when no sample lies inside the sleep does the whole local day of its start stand in.
  // Breathing below falls back to the days of both start and end.
  if (hrv.empty()) hrv = samplesWhere(set.hrvSamples, [&](qint64 t) { return dayOf(t) == startDay; });
  if (!hrv.empty()) {
    recovery.hrvText = Json::object();
    const auto [least, most] = std::minmax_element(hrv.begin(), hrv.end());
    const SleepSeriesClock clock(least->first, most->first);
    for (const auto& [t, v] : hrv) {
      const QDateTime at = clock.at(t);
      out.hrvSamples[at] = static_cast<int>(history::roundHalfAway(v));
      recovery.hrvText[sleepLocalIsoText(at)] = history::roundHalfAway(v);
    }
  }
  auto breathing = samplesWhere(set.breathingSamples, inside);
  if (breathing.empty()) {
    breathing = samplesWhere(set.breathingSamples, [&](qint64 t) { return dayOf(t) == startDay || dayOf(t) == endDay; });
  }
  if (!breathing.empty()) {
    // The first value seeds both extremes, which is why the list must not be empty. Unlike the HRV
    // extremes, these figures cover the selected samples only, and they are not rounded.
    double sum = 0, lo = breathing.front().second, hi = lo;
    const auto [least, most] = std::minmax_element(breathing.begin(), breathing.end());
    const SleepSeriesClock clock(least->first, most->first);
    for (const auto& [t, v] : breathing) {
      sum += v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      out.breathingSamples[clock.at(t)] = v;
    }
    out.breathingMax = hi;
    out.breathingMin = lo;
    out.breathingAvg = sum / double(breathing.size());
  }
  return recovery;
}

// Weekday and seconds follow local time, and minutes are cut, not rounded: 23:10:30 is 83430 s and
// gives 1390 minutes.
void putNightClock(sleep::Sleep& out, const QDateTime& start, const QDateTime& end) {
  const QDateTime localStart = start.toLocalTime();
  out.weekday = getWeekDayString(localStart);
  out.weekdayNumber = localStart.date().dayOfWeek();
  out.startTimeFromMidnightSeconds = secondsFromMidnight(start);
  out.startTimeFromMidnightMinutes = out.startTimeFromMidnightSeconds / 60;
  out.endTimeFromMidnightSeconds = secondsFromMidnight(end);
  out.endTimeFromMidnightMinutes = out.endTimeFromMidnightSeconds / 60;
}

}  // namespace

std::optional<sleep::Sleep> PolarHistorySleepDataParser::parseSleepEntryWithScoreAndHr(const Json& night, const Json* score,
                                                                                       const PolarSleepContext& context) {
  if (!night.is_object()) throw nightFault("a night is not an object");
  const QString nightName = nightText(night, "night");
  const auto nightTime = tryParseIsoDateTime(nightName);
  if (!nightTime) throw nightFault("\"night\" is not a date");
  const QDate nightDate = nightTime->toLocalTime().date();
  // Tested before the remaining fields are read, so a night outside the range is left out quietly
  // even if the rest of it is faulty.
  if (!polarNightInRange(nightDate, context)) return std::nullopt;

  const Json& evaluation = nightObject(night, "evaluation");
  const QString sleepType = nightText(evaluation, "sleepType");
  // The span is required even when "asleepDuration" is given and takes its place as the duration
  // below.
  const qint64 sleepSpan = durationSeconds(nightText(evaluation, "sleepSpan"));
  const auto asleep = optionalDurationSeconds(evaluation, "asleepDuration");
  const Json& result = nightObject(night, "sleepResult");
  const Json& hypnogramObject = nightObject(result, "hypnogram");
  const QDateTime start = nightInstant(hypnogramObject, "sleepStart");
  const QDateTime end = nightInstant(hypnogramObject, "sleepEnd");
  history::jsonText(hypnogramObject, "deviceId");
  // A night without a goal gets 28800 s, which is 8 hours.
  const qint64 sleepGoal = optionalDurationSeconds(hypnogramObject, "sleepGoal").value_or(28800);
  const qint64 rating = polarRatingScore(history::jsonText(hypnogramObject, "rating"));

  sleep::Sleep out;
  out.data.emplace<Json>(night);
  out.integration = QStringLiteral("polar");
  // The id rests on the date alone, for example "polar_2024-05-01", so two entries for the same
  // night carry the same id.
  out.id = QStringLiteral("polar_") + nightDate.toString(QLatin1String(dateFormatForId));
  out.type = sleepType;
  out.date = nightDate.startOfDay();
  out.startTime = start;
  out.endTime = end;
  out.duration = asleep.value_or(sleepSpan);
  out.hypnogram = polarHypnogram(nightRequired(hypnogramObject, "sleepStateChanges"), start, end, nightDate.toString(Qt::ISODate));
  putNightPhaseDurations(out, evaluation);
  out.unrecognizedSleepDuration = 0;

  const NightAnalysis analysis = nightAnalysis(evaluation, result);
  // Stays null without a score entry or without its result object; nightNumber then gives 0 for
  // each score below.
  const Json* scoreResult = nullptr;
  if (score && score->is_object()) {
    const auto r = score->find("sleepScoreResult");
    if (r != score->end() && r->is_object()) scoreResult = &*r;
  }
  out.sleepScore = history::roundHalfAway(nightNumber(scoreResult, "sleepScore"));
  putNightHeartRate(out, start, end, context);
  const NightRecovery recovery = putNightRecovery(out, start, end, nightDate, context);
  putNightClock(out, start, end);

  Json extras = Json::object();
  extras["continuity"] = analysis.continuity;
  extras["continuity_class"] = analysis.continuityClass;
  extras["total_interruption_duration"] = analysis.totalInterruption;
  extras["short_interruption_duration"] = analysis.shortInterruption;
  extras["long_interruption_duration"] = analysis.longInterruption;
  extras["sleep_charge"] = 0;
  extras["sleep_goal"] = sleepGoal;
  extras["sleep_rating"] = rating;
  extras["sleep_cycles"] = analysis.cycles;
  extras["group_duration_score"] = nightNumber(scoreResult, "groupDurationScore");
  extras["group_solidity_score"] = nightNumber(scoreResult, "groupSolidityScore");
  extras["group_efficiency_score"] = nightNumber(scoreResult, "efficiencyScore");
  extras["group_regeneration_score"] = nightNumber(scoreResult, "groupRefreshScore");
  extras["sleep_type"] = sleepType.toStdString();
  extras["rem_score"] = nightNumber(scoreResult, "remScore");
  extras["deep_score"] = nightNumber(scoreResult, "n3Score");
  extras["continuity_score"] = nightNumber(scoreResult, "continuityScore");
  extras["long_interruptions_score"] = nightNumber(scoreResult, "longInterruptionsScore");
  // Tells whether a score entry was found for the night, not whether it held a result: an entry
  // without "sleepScoreResult" gives true beside scores of 0.
  extras["has_score_data"] = score != nullptr;
  extras["hr_min"] = *out.hrMin;
  extras["hrv_samples"] = recovery.hrvText;
  // These two keys are left out when the recovery summary lacks the figure, unlike the scores
  // above, which fall back to 0. Note the pairing: ansStatus goes to "ans_charge" and ansRate to
  // "ans_charge_status".
  if (recovery.ansStatus) extras["ans_charge"] = *recovery.ansStatus;
  if (recovery.ansRate) extras["ans_charge_status"] = *recovery.ansRate;
  out.integrationData = std::move(extras);
  return out;
}

PolarSleepParseResult PolarHistorySleepDataParser::parseSleepEntries(const Json& document, const PolarSleepContext& context) {
  if (!document.is_array()) throw nightFault("the sleep-result file is not a list");
  PolarSleepParseResult out;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const Json& night = document[i];
    // Entries without a "night" key are passed over and appear neither in the refusals nor in the
    // counts. The check also lets the later at("night") calls rely on the key.
    if (!night.is_object() || !night.contains("night")) continue;
    if (context.storedNights && !context.storedNights->isEmpty()) {
      const auto date = polarNightDate(night);
      // The range is tested first so that alreadyStored counts only nights this run would have
      // taken. The day must be written in dateFormatForId, the form the stored set uses. A night
      // without a readable date goes on to the full parse.
      if (date && polarNightInRange(*date, context) &&
          context.storedNights->contains(date->toString(QLatin1String(dateFormatForId)))) {
        ++out.alreadyStored;
        continue;
      }
    }
    const Json* score = nullptr;
    if (context.scores) {
      const Json& name = night.at("night");
      if (name.is_string()) {
        // The lookup uses the text exactly as written, not the parsed date, so the same day
        // spelled differently finds no score. The pointer taken from the map is used only for this
        // night's parse.
        const auto found = context.scores->find(QString::fromStdString(name.get<std::string>()));
        if (found != context.scores->end()) score = &found->second;
      }
    }
    try {
      if (auto record = parseSleepEntryWithScoreAndHr(night, score, context)) out.nights.push_back(std::move(*record));
    } catch (const std::exception& e) {
      const Json& name = night.at("night");
      // A night whose name is not a text is named by position, counted from 1: index 0 becomes
      // "night 1".
      out.refused.push_back({name.is_string() ? QString::fromStdString(name.get<std::string>()) : QStringLiteral("night %1").arg(i + 1),
                             QString::fromUtf8(e.what())});
    }
  }
  return out;
}

}  // namespace vadavuv::integrations::polar
