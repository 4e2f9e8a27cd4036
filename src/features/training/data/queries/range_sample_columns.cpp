/*
 * Turns the variable names of a range read, plus three flags, into the set of sample series that
 * read needs.
 */
#include "features/training/data/queries/range_sample_columns.h"

namespace vadavuv::training {

using training::SampleColumn;

std::optional<training::SampleColumnSet> trainingSampleColumnsForRangeQuery(const std::optional<QStringList>& variables,
                                                                        bool heartRate, bool position, bool speed) {
  // An absent list and an empty one both give nullopt, and the flags are then ignored. A list
  // whose names match nothing still gives a set, empty unless a flag adds to it.
  if (!variables || variables->isEmpty()) return std::nullopt;
  training::SampleColumnSet out;
  for (const QString& v : *variables) {
    // Takes the text after the last dot, so "training.hr_samples" and "hr_samples" select the same
    // series.
    const QString last = v.section(QLatin1Char('.'), -1);
    if (last == QLatin1String("hr_samples") || last.startsWith(QLatin1String("hr_zone"))) out.insert(SampleColumn::hr);
    // Pace values draw on the speed series.
    if (last == QLatin1String("speed_samples") || last == QLatin1String("pace_max") ||
        last.startsWith(QLatin1String("pace_zone")))
      out.insert(SampleColumn::speed);
    if (last == QLatin1String("position_samples")) out.insert(SampleColumn::position);
    if (last == QLatin1String("altitude_samples")) out.insert(SampleColumn::altitude);
    if (last == QLatin1String("distance_samples") || last == QLatin1String("total_distance"))
      out.insert(SampleColumn::distance);
    if (last == QLatin1String("cadence_samples")) out.insert(SampleColumn::cadence);
    if (last == QLatin1String("power_samples") || last.startsWith(QLatin1String("power_zone")))
      out.insert(SampleColumn::power);
  }
  if (heartRate) out.insert(SampleColumn::hr);
  if (speed) out.insert(SampleColumn::speed);
  if (position) out.insert(SampleColumn::position);
  return out;
}

}  // namespace vadavuv::training
