/*
 * Writes canonical sleeps into the provider tables and builds the rows and series for that.
 * saveSleep wraps one night as a batch of one, and saveSleeps gives saveSleepNightBatch a callback
 * that picks the writer by the night's integration. A Polar night writes its row at once and
 * returns its series with a rollback for the batch to use later, while an Intervals.icu night is a
 * row alone. Intervals.icu wellness JSON has its own writer, which goes straight to the database
 * without the batch.
 */
#include "features/sleep/sync/sleep_write_back.h"

#include <QTime>

#include <array>
#include <cstdio>

#include "data/table/database.h"
#include "data/duckdb/sleep/sleep_samples.h"
#include "features/sleep/data/intervals_sleep_table.h"
#include "features/sleep/model/sleep.h"
#include "features/sleep/sync/sleep_night_batch.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "features/sleep/sync/sleep_record_value.h"
#include "utils/time_utils.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::sleep {

namespace {

int polarPhaseCode(SleepPhase phase) {
  switch (phase) {
    case SleepPhase::light: return 1;
    case SleepPhase::deep: return 2;
    case SleepPhase::rem: return 3;
    case SleepPhase::awake: return 0;
  }
  // Reached only by a value outside the four phases, which then counts as awake.
  return 0;
}

// Gives one output pair for each input entry, in the same order: nothing is sorted and equal times
// are not merged. `value` converts the reading to the stored type.
template <class Series, class Out, class Value>
void writeBackSeries(const Series& series, std::vector<std::pair<int64_t, Out>>& out, Value value) {
  out.reserve(series.size());
  for (const auto& [t, v] : series) out.emplace_back(t.toMSecsSinceEpoch(), value(v));
}

// Clock times of the night's wall clock, "HH:mm" to the phase code, in first-seen order; a
// later entry of the same minute gives the minute its code.
QString polarClockHypnogram(const Hypnogram& hypnogram) {
  // `at` gives for each minute of the day its position in `minutes`, or -1 when it has not been
  // seen. That keeps the first-seen order, so a night over midnight runs from 23:59 on to 00:00
  // instead of being sorted by clock.
  std::vector<std::pair<int, int>> minutes;  // minute of the day, code
  std::array<int, 24 * 60> at;
  at.fill(-1);
  // Seconds and dates are dropped. Light at 23:30:00, deep at 23:30:30 and awake at 23:31:00 give
  // minutes 1410 and 1411; the second entry overwrites the code of the first, so the result is
  // {"23:30":2,"23:31":0}.
  for (const auto& [t, phase] : hypnogram) {
    const QTime time = t.time();
    if (!time.isValid()) continue;  // no clock time to give it
    const int minute = time.hour() * 60 + time.minute();
    if (at[minute] < 0) {
      at[minute] = static_cast<int>(minutes.size());
      minutes.emplace_back(minute, polarPhaseCode(phase));
    } else {
      minutes[at[minute]].second = polarPhaseCode(phase);
    }
  }
  std::string out = "{";
  char item[48];  // room for any int in each of the three fields
  for (const auto& [minute, code] : minutes) {
    // `out` holds just the opening brace before the first item, so the size test puts a comma
    // before the later items only. Without any valid time the result is "{}".
    std::snprintf(item, sizeof item, "%s\"%02d:%02d\":%d", out.size() > 1 ? "," : "", minute / 60, minute % 60, code);
    out += item;
  }
  out += '}';
  return QString::fromLatin1(out);
}

// Gives the night's integration data, or a shared empty object when it is absent or no object, so
// callers can look up keys without testing first. The reference may lead into `sleep`, which must
// outlive its use.
const Json& writeBackExtras(const Sleep& sleep) {
  static const Json none = Json::object();
  return sleep.integrationData && sleep.integrationData->is_object() ? *sleep.integrationData : none;
}

void writeBackIntervals(db::Database& database, const Sleep& sleep) {
  // The measured values come from this map, while the id and the date come from the sleep itself.
  // Without a map the night is refused before anything is written.
  const Json* data = std::get_if<Json>(&sleep.data);
  if (!data || !data->is_object()) throw std::invalid_argument("An Intervals.icu sleep carries no wellness map");
  IntervalsSleepsCompanion c;
  c.id = sleep.id;
  c.date = sleep.date;
  c.sleepSecs = optionalJsonInt(*data, "sleep_secs");
  c.sleepScore = optionalJsonReal(*data, "sleep_score");
  c.sleepQuality = optionalJsonInt(*data, "sleep_quality");
  c.avgSleepingHR = optionalJsonReal(*data, "avg_sleeping_hr");
  c.readiness = optionalJsonReal(*data, "readiness");
  database.upsert(c, {QStringLiteral("id")});
  getLogger().debug(QStringLiteral("Saved Intervals.icu sleep entity: ") + sleep.id);
}

// The night's row and, when it has any, its series for the batch. A night that was stored
// before keeps its row when the series fail; one this save inserted goes again.
SleepNightWrite writeBackPolar(const SleepStores& stores, const Sleep& sleep, bool shouldOverride) {
  const PolarSleep row = polarSleepFromSleepModel(sleep);
  const QString date = row.date;
  // Read before the save, because a replacing insert destroys the old row and the rollback needs
  // it to put it back.
  auto previous = stores.database.from<PolarSleep>().where("date", date).getSingleOrNull();
  savePolarEntity(stores.database, row, shouldOverride);
  SleepNightWrite write;
  // Without `samples` the batch skips the series step for this night, so neither a rollback nor a
  // `stored` callback is needed.
  if (sleep.hrSamples.empty() && sleep.hrvSamples.empty() && sleep.breathingSamples.empty() && sleep.hypnogram.empty()) {
    return write;
  }
  const auto asInt = [](qint64 v) { return int64_t{v}; };
  duck::PolarSleepSeries series;
  writeBackSeries(sleep.hrSamples, series.heartRate, asInt);
  writeBackSeries(sleep.hrvSamples, series.hrv, asInt);
  writeBackSeries(sleep.breathingSamples, series.breathing, [](double v) { return v; });
  writeBackSeries(sleep.hypnogram, series.hypnogram, [](SleepPhase p) { return int64_t{polarPhaseCode(p)}; });
  write.samples = duck::polarSleepNight(date, series);
  // The batch calls this after the function has returned, so the date and the previous row are
  // captured by value; `stores` is a reference and must outlive the batch. The inner callback may
  // capture by reference, as rollBackSleepRow runs it before it throws.
  write.rollBack = [&stores, date, previous](std::exception_ptr error) {
    rollBackSleepRow(kPolarWriteBackRollbackTexts, date, std::move(error), [&] {
      if (previous) {
        // The old row goes back whole under its date, replacing whatever row this save left there.
        stores.database.insert(PolarSleep::table(), previous->toColumns(false), db::InsertMode::orReplace);
      } else {
        // No row had this date before the save, so deleting by date removes only what the save
        // inserted.
        SleepMetadataRepository(stores.database).deletePolarSleep(date);
      }
    });
  };
  // Logged from the batch's callback and not here, since at this point the series are only
  // prepared.
  write.stored = [date] { getLogger().debug(QStringLiteral("Saved Polar sleep samples to DuckDB: ") + date); };
  return write;
}

// Picks the writer by the integration's name, whatever its letter case. An error is logged here
// and thrown on: the batch catches it as this night's failure, undoes its savepoint and goes on
// with the next night.
SleepNightWrite writeBackNight(const SleepStores& stores, const Sleep& sleep, bool shouldOverride) {
  try {
    const QString integration = sleep.integration.toLower();
    if (integration == QLatin1String("polar")) return writeBackPolar(stores, sleep, shouldOverride);
    if (integration == QLatin1String("oura")) {
      throw std::logic_error("Oura integration should use saveOuraSleepJson from oura_sleep_save");
    }
    if (integration == QLatin1String("garmin")) {
      throw std::logic_error("Garmin integration should use saveGarminSleepEntityFromJson");
    }
    if (integration == QLatin1String("intervals")) {
      writeBackIntervals(stores.database, sleep);
      // An empty write tells the batch that the row is all there is to store.
      return {};
    }
    throw std::invalid_argument("Unknown sleep integration: " + sleep.integration.toStdString());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save sleep data"), QString::fromUtf8(e.what()));
    throw;
  }
}

}  // namespace

// Builds the row from two sources: the fields the canonical sleep has, and the integration data
// for values known only to Polar. Columns filled through value_or store 0 or an empty text for a
// missing value, so there a 0 can also mean "not given"; the optional ones, such as the sleep
// rating, stay without a value instead.
PolarSleep polarSleepFromSleepModel(const Sleep& sleep) {
  const Json& extras = writeBackExtras(sleep);
  PolarSleep row;
  // The date text is the key by which writeBackPolar finds, replaces and deletes the row, so it
  // must be formed the same way each time.
  row.date = sleepDateFormat(sleep.date);
  row.startTime = sleep.startTime;
  row.endTime = sleep.endTime;
  row.deviceId = sleep.deviceId.value_or(QString());
  row.continuity = optionalJsonReal(extras, "continuity").value_or(0.0);
  row.continuityClass = optionalJsonInt(extras, "continuity_class").value_or(0);
  row.lightSleep = sleep.lightSleepDuration.value_or(0);
  row.deepSleep = sleep.deepSleepDuration.value_or(0);
  row.remSleep = sleep.remDuration.value_or(0);
  row.unrecognizedSleep = sleep.unrecognizedSleepDuration.value_or(0);
  row.sleepScore = sleep.sleepScore.value_or(0);
  row.totalInterruptionDuration = optionalJsonInt(extras, "total_interruption_duration").value_or(0);
  row.shortInterruptionDuration = optionalJsonInt(extras, "short_interruption_duration").value_or(0);
  row.longInterruptionDuration = optionalJsonInt(extras, "long_interruption_duration").value_or(0);
  row.sleepCharde = optionalJsonInt(extras, "sleep_charge").value_or(0);
  row.sleepGoal = optionalJsonInt(extras, "sleep_goal").value_or(0);
  row.sleepRating = optionalJsonInt(extras, "sleep_rating");
  row.sleepCycles = optionalJsonInt(extras, "sleep_cycles");
  row.groupDurationScore = optionalJsonReal(extras, "group_duration_score");
  row.groupSolidityScore = optionalJsonReal(extras, "group_solidity_score");
  row.groupRegenerationScore = optionalJsonReal(extras, "group_regeneration_score");
  // A night without phases leaves the column unset rather than storing an empty object.
  if (!sleep.hypnogram.empty()) row.hypnogram = polarClockHypnogram(sleep.hypnogram);
  row.heartRateAvg = sleep.hrAvg;
  row.heartRateMin = sleep.hrMin;
  row.heartRateMax = sleep.hrMax;
  row.beatToBeatAvg = optionalJsonInt(extras, "beat_to_beat_avg");
  row.beatToBeatMin = optionalJsonInt(extras, "beat_to_beat_min");
  row.beatToBeatMax = optionalJsonInt(extras, "beat_to_beat_max");
  row.hrvAvg = sleep.hrvAvg;
  row.hrvMin = sleep.hrvMin;
  row.hrvMax = sleep.hrvMax;
  row.breathingRateAvg = sleep.breathingAvg;
  row.breathingRateMin = sleep.breathingMin;
  row.breathingRateMax = sleep.breathingMax;
  row.nightlyRechargeStatus = optionalJsonInt(extras, "nightly_recharge_status");
  row.ansCharge = optionalJsonReal(extras, "ans_charge");
  row.ansChargeStatus = optionalJsonInt(extras, "ans_charge_status");
  return row;
}

// Captures by reference are enough here, because the batch makes its calls to the callback before
// it returns. No stop check is passed, so the batch runs through all the nights. The errors keep
// the order of `sleeps`.
std::vector<std::exception_ptr> saveSleeps(const SleepStores& stores, const std::vector<Sleep>& sleeps,
                                           bool shouldOverride) {
  return saveSleepNightBatch(stores, sleeps.size(),
                             [&](std::size_t i) { return writeBackNight(stores, sleeps[i], shouldOverride); });
}

// The batch of one gives exactly one error slot, so front() exists. A failure the batch would only
// report is thrown here instead.
void saveSleep(const SleepStores& stores, const Sleep& sleep, bool shouldOverride) {
  const auto errors = saveSleeps(stores, {sleep}, shouldOverride);
  if (errors.front()) std::rethrow_exception(errors.front());
}

void savePolarEntity(db::Database& database, const PolarSleep& row, bool shouldOverride) {
  database.insert(PolarSleep::table(), row.toColumns(false),
                  shouldOverride ? db::InsertMode::orReplace : db::InsertMode::orIgnore,
                  db::ObjectText([&row] { return row.toString(); }));
}

// The returned writer holds a reference to `database`, which must therefore outlive it.
std::function<void(const Json&)> saveIntervalsSleepJson(db::Database& database) {
  return [&database](const Json& part) {
    const QString id = requiredJsonText(part, "id");
    // The id serves twice, as the row's key in the text form received and as the source of its
    // date. One that does not parse is refused before the database is touched.
    const auto date = tryParseIsoDateTime(id);
    if (!date) throw JsonValueError("id", "not a date: " + id.toStdString());
    IntervalsSleepsCompanion c;
    c.id = id;
    c.date = *date;
    c.sleepSecs = optionalJsonInt(part, "sleep_secs");
    c.sleepScore = optionalJsonReal(part, "sleep_score");
    c.sleepQuality = optionalJsonInt(part, "sleep_quality");
    c.avgSleepingHR = optionalJsonReal(part, "avg_sleeping_hr");
    c.readiness = optionalJsonReal(part, "readiness");
    // Matching on the id makes a second run for the same day update its row instead of adding
    // another.
    database.upsert(c, {QStringLiteral("id")});
  };
}

}  // namespace vadavuv::sleep
