/*
 * Builds the daily load series by walking calendar days in order and feeding each day's load into
 * two exponential averages, of span 7 and 42. Gaps are filled with zeros first, so the averages,
 * their difference and their ratio all cover the same days. A forward-only cursor reads the sparse
 * maps during these walks. The what-if functions reuse the same daily step, so their results agree
 * with the full series.
 */
#include "features/training/load/daily_effort_aggregator.h"

namespace vadavuv::training {

namespace {

// Walks a date-ordered map alongside consecutive days: the value of each day asked for in
// order, 0 for a day the map lacks, without a search per day.
class DayCursor {
 public:
  // Keeps iterators only, so the map must outlive the cursor and stay unchanged in size.
  explicit DayCursor(const DailyValues& values) : it_(values.begin()), end_(values.end()) {}
  // Days must be asked for in ascending order: the iterator never moves back, so an earlier day
  // would read as 0.
  double at(const QDate& day) {
    while (it_ != end_ && it_->first < day) ++it_;
    return it_ != end_ && it_->first == day ? it_->second : 0.0;
  }

 private:
  DailyValues::const_iterator it_;
  DailyValues::const_iterator end_;
};

}  // namespace

DailyValues DailyEffortAggregator::withRestDays(const DailyValues& efforts, std::optional<QDate> through) {
  if (efforts.empty()) return {};
  QDate last = efforts.rbegin()->first;
  // An earlier or invalid `through` is ignored; it can lengthen the series but never cut it.
  if (through && through->isValid() && *through > last) last = *through;
  DailyValues out;
  DayCursor effort(efforts);
  for (QDate d = efforts.begin()->first; d <= last; d = d.addDays(1)) out.emplace_hint(out.end(), d, effort.at(d));
  return out;
}

TrainingLoadData DailyEffortAggregator::calculateTrainingLoad(const DailyValues& efforts, std::optional<QDate> through) {
  TrainingLoadData data;
  data.dailyEfforts = withRestDays(efforts, through);
  data.atl = calculateATL(data.dailyEfforts);
  data.ctl = calculateCTL(data.dailyEfforts);
  data.tsb = calculateTSB(data.atl, data.ctl);
  data.acwr = calculateACWR(data.atl, data.ctl);
  return data;
}

double DailyEffortAggregator::emaStep(double previous, double load, int n) {
  // Span 7 gives alpha 0.25 and span 42 gives 2/43, about 0.047, so the short average reacts and
  // decays much faster.
  const double alpha = 2.0 / (n + 1.0);
  return load * alpha + previous * (1.0 - alpha);
}

DailyValues DailyEffortAggregator::calculateEMA(const DailyValues& efforts, int n) {
  DailyValues out;
  if (efforts.empty()) return out;
  double ema = 0.0;
  const QDate last = efforts.rbegin()->first;
  DayCursor effort(efforts);
  for (QDate d = efforts.begin()->first; d <= last; d = d.addDays(1)) {
    ema = emaStep(ema, effort.at(d), n);
    out.emplace_hint(out.end(), d, ema);
  }
  return out;
}

std::optional<TrainingLoadSnapshot> DailyEffortAggregator::withLoadAdded(const TrainingLoadData& data,
                                                                         const QDate& day, double load) {
  // The entry before upper_bound is the last day at or before `day`; when that bound is begin(),
  // there is none, which also covers an empty series.
  auto ref = data.ctl.upper_bound(day);
  if (ref == data.ctl.begin()) return std::nullopt;
  --ref;
  TrainingLoadSnapshot s = data.snapshotAt(ref->first);
  if (ref->first == day) {
    // The day's own step again with the larger load: the averages are linear in it.
    s.atl += emaStep(0.0, load, 7);
    // A load of 100 adds 25 to ATL and about 4.65 to CTL.
    s.ctl += emaStep(0.0, load, 42);
    s.dailyEffort += load;
  } else {
    // Steps through the days in between with load 0, so both averages decay before the new load
    // lands on `day`.
    for (QDate d = ref->first.addDays(1); d <= day; d = d.addDays(1)) {
      const double dayLoad = d == day ? load : 0.0;
      s.atl = emaStep(s.atl, dayLoad, 7);
      s.ctl = emaStep(s.ctl, dayLoad, 42);
    }
    s.dailyEffort = load;
    s.date = localMidnightOf(day);
  }
  // Both derive from the averages, so they are recomputed after either branch.
  s.tsb = s.ctl - s.atl;
  s.acwr = s.ctl > 0.0 ? s.atl / s.ctl : 0.0;
  return s;
}

DailyValues DailyEffortAggregator::calculateTSB(const DailyValues& atl, const DailyValues& ctl) {
  DailyValues out;
  DayCursor acute(atl);
  for (const auto& [day, c] : ctl) out.emplace_hint(out.end(), day, c - acute.at(day));
  return out;
}

DailyValues DailyEffortAggregator::calculateACWR(const DailyValues& atl, const DailyValues& ctl) {
  DailyValues out;
  DayCursor chronic(ctl);
  for (const auto& [day, a] : atl) {
    const double c = chronic.at(day);
    out.emplace_hint(out.end(), day, c > 0.0 ? a / c : 0.0);
  }
  return out;
}

std::vector<double> DailyEffortAggregator::predictTSB(const std::vector<double>& plannedLoads, double atl, double ctl) {
  std::vector<double> out;
  out.reserve(plannedLoads.size());
  // The parameters are copies that carry the state from one planned day to the next; a rest day
  // must be passed as 0 to count.
  for (const double load : plannedLoads) {
    ctl = emaStep(ctl, load, 42);
    atl = emaStep(atl, load, 7);
    out.push_back(ctl - atl);
  }
  return out;
}

}  // namespace vadavuv::training
