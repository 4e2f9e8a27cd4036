#include "features/training/load/daily_effort_aggregator.h"

namespace vadavuv::training {

DailyValues DailyEffortAggregator::withRestDays(const DailyValues& efforts, std::optional<QDate> through) {
  if (efforts.empty()) return {};
  QDate last = efforts.rbegin()->first;
  if (through && through->isValid() && *through > last) last = *through;
  DailyValues out;
  for (QDate d = efforts.begin()->first; d <= last; d = d.addDays(1)) out.emplace(d, valueAt(efforts, d));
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

DailyValues DailyEffortAggregator::calculateEMA(const DailyValues& efforts, int n) {
  DailyValues out;
  if (efforts.empty()) return out;
  const double alpha = 2.0 / (n + 1.0);
  double ema = efforts.begin()->second;
  const QDate first = efforts.begin()->first;
  const QDate last = efforts.rbegin()->first;
  out.emplace(first, ema);
  for (QDate d = first.addDays(1); d <= last; d = d.addDays(1)) {
    ema = valueAt(efforts, d) * alpha + ema * (1.0 - alpha);
    out.emplace_hint(out.end(), d, ema);
  }
  return out;
}

DailyValues DailyEffortAggregator::calculateTSB(const DailyValues& atl, const DailyValues& ctl) {
  DailyValues out;
  for (const auto& [day, c] : ctl) out.emplace_hint(out.end(), day, c - valueAt(atl, day));
  return out;
}

DailyValues DailyEffortAggregator::calculateACWR(const DailyValues& atl, const DailyValues& ctl) {
  DailyValues out;
  for (const auto& [day, a] : atl) {
    const double c = valueAt(ctl, day);
    out.emplace_hint(out.end(), day, c > 0.0 ? a / c : 0.0);
  }
  return out;
}

std::vector<double> DailyEffortAggregator::predictTSB(const std::vector<double>& plannedLoads, double atl, double ctl) {
  std::vector<double> out;
  out.reserve(plannedLoads.size());
  for (const double load : plannedLoads) {
    ctl = load * 2.0 / 43.0 + ctl * 41.0 / 43.0;
    atl = load * 0.25 + atl * 0.75;
    out.push_back(ctl - atl);
  }
  return out;
}

}  // namespace vadavuv::training
