/*
 * Turns sample columns into the set of all of them and into readable text.
 */
#include "features/training/data/duckdb/sample_column.h"

#include <QStringList>

#include <array>

namespace vadavuv::training {

namespace {
// Indexed by the enum value, so the order must match SampleColumn exactly; a new column needs its
// name at the same position and a higher kSampleColumnCount.
const std::array<const char*, kSampleColumnCount> kNames = {
    "hr", "altitude", "position", "distance", "speed", "steps", "activeEnergy", "cadence", "power",
    "effortScore", "estimatedEffortScore", "physicalEffort", "runningStrideLength", "runningGroundContactTime",
    "runningVerticalOscillation", "stanceTimeBalance", "leftRightBalance", "leftTorqueEffectiveness",
    "rightTorqueEffectiveness", "leftPedalSmoothness", "rightPedalSmoothness"};
}

SampleColumnSet allSampleColumns() {
  SampleColumnSet out;
  for (int i = 0; i < kSampleColumnCount; ++i) out.insert(static_cast<SampleColumn>(i));
  return out;
}

QString toString(SampleColumn column) {
  return QStringLiteral("SampleColumn.") + QString::fromLatin1(kNames[static_cast<int>(column)]);
}

QString toString(const SampleColumnSet& columns) {
  QStringList parts;
  // The set iterates in enum order, so equal sets give equal text whatever the order of insertion.
  for (SampleColumn c : columns) parts << toString(c);
  return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

}  // namespace vadavuv::duck
