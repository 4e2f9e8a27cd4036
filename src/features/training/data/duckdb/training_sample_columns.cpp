/*
 * Turns a session's sample series into one table of columns that share a sorted list of unique
 * timestamps, ready for a bulk append to DuckDB. Building takes two passes: the first merges the
 * times of all series into the rows, the second has a Builder find each entry's row and write its
 * value. The second pass relies on the first having seen the same series. Effort scores can be
 * part of the build or be added afterwards by addEffortScoreColumn(), provided their times already
 * have rows.
 */
#include "features/training/data/duckdb/training_sample_columns.h"

#include "data/duckdb/duckdb_value.h"
#include "features/training/model/session_model.h"

#include <QDateTime>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vadavuv::training {

namespace {

using training::Lap;
using C = StoredSampleColumn;

struct ColumnSpec {
  const char* name;
  duck::DuckColumnType type;
};

// Indexed by StoredSampleColumn, so the order must match that enum. The type decides both the size
// of a cell and the checks in store().
const std::array<ColumnSpec, kStoredSampleColumnCount> kSpecs = {{
    {"hr", duck::DuckColumnType::utinyint},
    {"altitude", duck::DuckColumnType::real},
    {"latitude", duck::DuckColumnType::doubleType},
    {"longitude", duck::DuckColumnType::doubleType},
    {"distance", duck::DuckColumnType::real},
    {"speed", duck::DuckColumnType::real},
    {"cadence", duck::DuckColumnType::usmallint},
    {"power", duck::DuckColumnType::usmallint},
    {"steps", duck::DuckColumnType::integer},
    {"active_energy", duck::DuckColumnType::real},
    {"effort_score", duck::DuckColumnType::real},
    {"estimated_effort_score", duck::DuckColumnType::real},
    {"physical_effort", duck::DuckColumnType::real},
    {"running_stride_length", duck::DuckColumnType::real},
    {"running_ground_contact_time", duck::DuckColumnType::real},
    {"running_vertical_oscillation", duck::DuckColumnType::real},
    {"stance_time_balance", duck::DuckColumnType::real},
    {"left_right_balance", duck::DuckColumnType::real},
    {"left_torque_effectiveness", duck::DuckColumnType::real},
    {"right_torque_effectiveness", duck::DuckColumnType::real},
    {"left_pedal_smoothness", duck::DuckColumnType::real},
    {"right_pedal_smoothness", duck::DuckColumnType::real},
}};

// Stops the whole build: one value that does not fit raises an error naming the column, the value
// and its UTC time, rather than being clipped or dropped.
[[noreturn]] void outOfRange(C column, std::int64_t us, double value, const char* range) {
  const QString time = duck::DuckTimestamp{us}.toUtc().toString(Qt::ISODateWithMs);
  throw duck::DuckDBError(std::string("The ") + kSpecs[static_cast<int>(column)].name + " sample " +
                    QString::number(value, 'g', 12).toStdString() + " at " + time.toStdString() +
                    " is outside what can be stored (" + range + ")");
}

// Writes one value in the column's stored type; false leaves the cell empty (not finite). The
// type is a template argument, so a column's loop converts without a switch per value.
template <duck::DuckColumnType Type>
bool store(C column, unsigned char* out, std::int64_t us, double v) {
  if (!std::isfinite(v)) return false;
  if constexpr (Type == duck::DuckColumnType::utinyint) {
    // Fractions are refused here, not rounded: 150 is stored, 150.5 throws.
    if (v < 0 || v > 255 || v != std::trunc(v)) outOfRange(column, us, v, "whole numbers 0 to 255");
    *out = static_cast<std::uint8_t>(v);
  } else if constexpr (Type == duck::DuckColumnType::usmallint) {
    // Rounded to the nearest, ties to even, as the database's own cast does.
    const double r = std::nearbyint(v);
    // Tested after rounding, so 65535.4 becomes 65535 and fits, while 65535.5 goes to the even
    // 65536 and throws.
    if (r < 0 || r > 65535) outOfRange(column, us, v, "0 to 65535");
    const auto n = static_cast<std::uint16_t>(r);
    // Copied as bytes because the cell lies in a plain byte buffer, which must not be accessed as
    // another type.
    std::memcpy(out, &n, sizeof n);
  } else if constexpr (Type == duck::DuckColumnType::integer) {
    // The range comes first, as converting a double outside it to an integer is undefined. The
    // cast then cuts off the fraction: 7.9 is stored as 7.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      outOfRange(column, us, v, "32-bit whole numbers");
    const auto n = static_cast<std::int32_t>(v);
    std::memcpy(out, &n, sizeof n);
  } else if constexpr (Type == duck::DuckColumnType::real) {
    if (std::fabs(v) > FLT_MAX) outOfRange(column, us, v, "single-precision numbers");
    const auto f = static_cast<float>(v);
    std::memcpy(out, &f, sizeof f);
  } else {
    std::memcpy(out, &v, sizeof v);
  }
  return true;
}

// Adds the series' times (sorted, unique) to the sorted, unique `into`.
template <class Series>
void mergeTimes(std::vector<std::int64_t>& into, const Series& series, std::vector<std::int64_t>& scratch) {
  // The cheap cases come first: nothing to add, an empty target, the same times, and times that
  // all come later. Only overlapping series reach the merge below, where {1, 3, 5} and {3, 4}
  // become {1, 3, 4, 5}.
  if (series.isEmpty()) return;
  const auto* b = series.begin();
  const auto* e = series.end();
  const std::size_t n = series.size();
  if (into.empty()) {
    into.reserve(n);
    for (const auto* p = b; p != e; ++p) into.push_back(p->us);
    return;
  }
  // Channels recorded together share their times: nothing to add.
  if (into.size() == n) {
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i) same = into[i] == b[i].us;
    if (same) return;
  }
  if (b->us > into.back()) {
    for (const auto* p = b; p != e; ++p) into.push_back(p->us);
    return;
  }
  scratch.clear();
  scratch.reserve(into.size() + n);
  auto i = into.begin();
  const auto* p = b;
  while (i != into.end() && p != e) {
    if (*i < p->us) {
      scratch.push_back(*i++);
    } else if (p->us < *i) {
      scratch.push_back((p++)->us);
    } else {
      // A time on both sides is taken once and both sides move on, which keeps the result unique.
      scratch.push_back(*i++);
      ++p;
    }
  }
  scratch.insert(scratch.end(), i, into.end());
  for (; p != e; ++p) scratch.push_back(p->us);
  // Swapping leaves the old buffer in scratch, so its memory serves the next merge.
  into.swap(scratch);
}

// Every series but the effort scores.
template <class F>
void forEachSeriesButEffort(const Lap& lap, F&& f) {
  f(C::hr, lap.hrSamples);
  f(C::altitude, lap.altitudeSamples);
  // Positions travel under latitude alone; the fill() overload for positions writes longitude as
  // well.
  f(C::latitude, lap.positionSamples);
  f(C::distance, lap.distanceSamples);
  f(C::speed, lap.speedSamples);
  f(C::steps, lap.stepSamples);
  f(C::activeEnergy, lap.activeEnergySamples);
  f(C::cadence, lap.cadenceSamples);
  f(C::power, lap.powerSamples);
  f(C::estimatedEffortScore, lap.estimatedEffortScoreSamples);
  f(C::physicalEffort, lap.physicalEffortSamples);
  f(C::runningStrideLength, lap.runningStrideLengthSamples);
  f(C::runningGroundContactTime, lap.runningGroundContactTimeSamples);
  f(C::runningVerticalOscillation, lap.runningVerticalOscillationSamples);
  f(C::stanceTimeBalance, lap.stanceTimeBalanceSamples);
  f(C::leftRightBalance, lap.leftRightBalanceSamples);
  f(C::leftTorqueEffectiveness, lap.leftTorqueEffectivenessSamples);
  f(C::rightTorqueEffectiveness, lap.rightTorqueEffectivenessSamples);
  f(C::leftPedalSmoothness, lap.leftPedalSmoothnessSamples);
  f(C::rightPedalSmoothness, lap.rightPedalSmoothnessSamples);
}

template <class F>
void forEachSeries(const Lap& lap, bool withEffortScores, F&& f) {
  forEachSeriesButEffort(lap, f);
  // Both passes of the build must pass the same flag, or the second would look for times that have
  // no row.
  if (withEffortScores) f(C::effortScore, lap.effortScoreSamples);
}

// Whether every time of the series is in the sorted `times`.
bool timesWithin(const training::RealSeries& series, const std::vector<std::int64_t>& times) {
  if (series.isEmpty()) return true;
  // Both lists are sorted, so after this first search one forward walk checks the whole series.
  auto it = std::lower_bound(times.begin(), times.end(), series.begin()->us);
  for (const auto& e : series) {
    while (it != times.end() && *it < e.us) ++it;
    if (it == times.end() || *it != e.us) return false;
  }
  return true;
}

class Builder {
 public:
  explicit Builder(TrainingSampleColumns& out) : out_(out) {
    // The types must be set before column() is called, which sizes the buffers by them.
    for (int i = 0; i < kStoredSampleColumnCount; ++i) out_.columns[i].type = kSpecs[i].type;
  }

  // Calls f(row, entry) for each entry with the row of its time; every time is in the table.
  template <class Series, class F>
  void walk(const Series& series, F&& f) {
    const auto& times = out_.timestamps;
    // The series must not be empty, as its first entry is read here; each fill() returns early for
    // that. The loop below has no end check and depends on every time being in the table.
    auto it = std::lower_bound(times.begin(), times.end(), series.begin()->us);
    for (const auto& e : series) {
      while (*it < e.us) ++it;
      f(static_cast<std::size_t>(it - times.begin()), e);
    }
  }

  TrainingSampleColumn& column(C c) {
    TrainingSampleColumn& col = out_.columns[static_cast<int>(c)];
    // Space is made on first use, one cell and one validity flag per row, all marked empty. The
    // row count must therefore be final by now. A column that no series touches stays empty and is
    // skipped by appendColumns().
    if (col.isEmpty()) {
      col.values.assign(out_.rowCount() * duck::duckColumnValueSize(col.type), 0);
      col.valid.assign(out_.rowCount(), 0);
    }
    return col;
  }

  template <class T>
  void fill(C c, const training::SampleSeries<T>& series) {
    if (series.isEmpty()) return;
    TrainingSampleColumn& col = column(c);
    // The type is chosen once per series, so that the loop over the entries runs with it fixed.
    switch (col.type) {
      case duck::DuckColumnType::utinyint: return fillAs<duck::DuckColumnType::utinyint>(c, col, series);
      case duck::DuckColumnType::usmallint: return fillAs<duck::DuckColumnType::usmallint>(c, col, series);
      case duck::DuckColumnType::integer: return fillAs<duck::DuckColumnType::integer>(c, col, series);
      case duck::DuckColumnType::real: return fillAs<duck::DuckColumnType::real>(c, col, series);
      default: return fillAs<duck::DuckColumnType::doubleType>(c, col, series);
    }
  }

  void fill(C, const training::PositionSeries& series) {
    if (series.isEmpty()) return;
    constexpr auto kType = duck::DuckColumnType::doubleType;
    TrainingSampleColumn& lat = column(C::latitude);
    TrainingSampleColumn& lng = column(C::longitude);
    walk(series, [&](std::size_t row, const auto& e) {
      // Each coordinate has its own validity, so a latitude that is not finite leaves only its own
      // cell empty.
      if (!lat.valid[row]) lat.valid[row] = store<kType>(C::latitude, &lat.values[row * 8], e.us, e.value.lat);
      if (!lng.valid[row]) lng.valid[row] = store<kType>(C::longitude, &lng.values[row * 8], e.us, e.value.lng);
    });
  }

 private:
  template <duck::DuckColumnType Type, class T>
  void fillAs(C c, TrainingSampleColumn& col, const training::SampleSeries<T>& series) {
    constexpr std::size_t size = duck::duckColumnValueSize(Type);
    walk(series, [&](std::size_t row, const auto& e) {
      // The first stored value of a row wins: if two laps have a heart rate at the same time, the
      // earlier lap's stays. A value that was not finite leaves the cell open for a later lap.
      if (col.valid[row]) return;
      col.valid[row] = store<Type>(c, &col.values[row * size], e.us, static_cast<double>(e.value));
    });
  }

  TrainingSampleColumns& out_;
};

}  // namespace

std::vector<duck::DuckAppendColumn> TrainingSampleColumns::appendColumns() const {
  std::vector<duck::DuckAppendColumn> out;
  out.reserve(kStoredSampleColumnCount + 1);
  // Every row has a time, so no validity flags are passed. The pointers lead into this object's
  // vectors, which must stay alive and unchanged while the result is used.
  out.push_back({QStringLiteral("timestamp"), duck::DuckColumnType::timestamp, timestamps.data(), nullptr, false});
  // A column no lap fills is left out: the table gives it its default, NULL, without a value
  // per row to copy, log and store.
  for (int i = 0; i < kStoredSampleColumnCount; ++i) {
    const TrainingSampleColumn& c = columns[i];
    if (c.isEmpty()) continue;
    out.push_back({QString::fromLatin1(kSpecs[i].name), c.type, c.values.data(), c.valid.data(), false});
  }
  return out;
}

TrainingSampleColumns buildTrainingSampleColumns(const training::TrainingSession& session, bool withEffortScores) {
  TrainingSampleColumns out;
  // Sample times: each lap's times, then the laps' times together (laps usually follow each
  // other, so most merges are appends).
  std::vector<std::int64_t> lapTimes, scratch;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      lapTimes.clear();
      forEachSeries(lap, withEffortScores, [&](C, const auto& series) { mergeTimes(lapTimes, series, scratch); });
      if (lapTimes.empty()) continue;
      // Strictly later is required; a lap starting at the last stored time goes through the union,
      // which keeps that time once.
      if (out.timestamps.empty() || lapTimes.front() > out.timestamps.back()) {
        out.timestamps.insert(out.timestamps.end(), lapTimes.begin(), lapTimes.end());
      } else {
        scratch.clear();
        std::set_union(out.timestamps.begin(), out.timestamps.end(), lapTimes.begin(), lapTimes.end(),
                       std::back_inserter(scratch));
        out.timestamps.swap(scratch);
      }
    }
  }
  // Without any time there are no rows, and the columns are returned untouched.
  if (out.timestamps.empty()) return out;

  Builder builder(out);
  // Laps are visited in session order, which decides whose value is kept when times coincide.
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps)
      forEachSeries(lap, withEffortScores, [&](C c, const auto& series) { builder.fill(c, series); });
  return out;
}

// Adds the effort scores to columns built without them. Returns false, with nothing changed, when
// a score has a time without a row, since a new row would shift all the other columns.
bool addEffortScoreColumn(TrainingSampleColumns& columns, const training::TrainingSession& session) {
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps)
      if (!timesWithin(lap.effortScoreSamples, columns.timestamps)) return false;
  // Filled apart, so that a value that cannot be stored leaves the columns as they were.
  TrainingSampleColumns effort;
  // The times are lent to the temporary table instead of copied; the destructor of giveBack
  // returns them on the normal way out and also when fill() throws.
  effort.timestamps = std::move(columns.timestamps);
  struct GiveBack {
    TrainingSampleColumns& from;
    TrainingSampleColumns& to;
    ~GiveBack() { to.timestamps = std::move(from.timestamps); }
  } giveBack{effort, columns};
  Builder builder(effort);
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps) builder.fill(C::effortScore, lap.effortScoreSamples);
  // Reached only when every score was stored. It replaces whatever the column held before, with an
  // empty column if no lap has scores.
  columns.columns[static_cast<int>(C::effortScore)] = std::move(effort.columns[static_cast<int>(C::effortScore)]);
  return true;
}

}  // namespace vadavuv::duck
