#pragma once

#include "features/training/load/training_load_data.h"

#include <optional>
#include <vector>

namespace vadavuv::training {

// Turns daily efforts into fatigue (ATL), fitness (CTL), form (TSB) and the acute-to-chronic
// ratio (ACWR). Every calendar day from the first effort on is a step of the series: a day
// without an effort is a rest day with load 0, so fitness and fatigue decay over breaks. Both
// averages start from 0 before the first day, as the impulse-response model has them: a history
// begins without fitness or fatigue.
class DailyEffortAggregator {
 public:
  // The efforts with every missing day from the first day through `through` (else the last
  // day) set to 0.
  static DailyValues withRestDays(const DailyValues& efforts, std::optional<QDate> through = std::nullopt);

  // All five series over the days of withRestDays(efforts, through).
  static TrainingLoadData calculateTrainingLoad(const DailyValues& efforts, std::optional<QDate> through = std::nullopt);

  // EMA with alpha 2 / (n + 1) from 0 before the first day; rest days count as 0.
  static DailyValues calculateEMA(const DailyValues& efforts, int n);
  // One day's step of the EMA of span n.
  static double emaStep(double previous, double load, int n);
  static DailyValues calculateATL(const DailyValues& efforts) { return calculateEMA(efforts, 7); }
  static DailyValues calculateCTL(const DailyValues& efforts) { return calculateEMA(efforts, 42); }
  // CTL - ATL on every day of CTL.
  static DailyValues calculateTSB(const DailyValues& atl, const DailyValues& ctl);
  // ATL / CTL on every day of ATL; 0 where CTL is not above 0.
  static DailyValues calculateACWR(const DailyValues& atl, const DailyValues& ctl);

  // The snapshot of `day` with `load` added on it, the series continued from its last day at or
  // before `day` over rest days; none when the series has no such day.
  static std::optional<TrainingLoadSnapshot> withLoadAdded(const TrainingLoadData& data, const QDate& day, double load);

  // TSB after each planned daily load, from the given ATL and CTL.
  static std::vector<double> predictTSB(const std::vector<double>& plannedLoads, double atl, double ctl);
};

}  // namespace vadavuv::training
