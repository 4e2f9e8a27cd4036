/*
 * Gives the text forms of the efficiency enums and of a heart rate zone.
 */
#include "features/training/efficiency/efficiency_types.h"

namespace vadavuv::training {

// The strings carry the enum's name as a prefix. There is no default label, so a compiler with
// switch warnings can point out an enumerator added later.
QString toString(EfficiencyTrendDirection direction) {
  switch (direction) {
    case EfficiencyTrendDirection::improving: return QStringLiteral("EfficiencyTrendDirection.improving");
    case EfficiencyTrendDirection::stable: return QStringLiteral("EfficiencyTrendDirection.stable");
    case EfficiencyTrendDirection::declining: return QStringLiteral("EfficiencyTrendDirection.declining");
    case EfficiencyTrendDirection::insufficientData:
      return QStringLiteral("EfficiencyTrendDirection.insufficientData");
  }
  // Reached only by a value outside the enumerators, and gives a null string.
  return {};
}

QString toString(EfficiencyRecommendationType type) {
  switch (type) {
    case EfficiencyRecommendationType::breakthrough: return QStringLiteral("EfficiencyRecommendationType.breakthrough");
    case EfficiencyRecommendationType::declineWarning:
      return QStringLiteral("EfficiencyRecommendationType.declineWarning");
    case EfficiencyRecommendationType::decouplingAlert:
      return QStringLiteral("EfficiencyRecommendationType.decouplingAlert");
  }
  return {};
}

// Joined by an en dash, not a hyphen: 140 and 150 give "140–150 bpm".
QString OptimalZoneResult::zoneLabel() const {
  return QString::number(minBpm) + QChar(0x2013) + QString::number(maxBpm) + QStringLiteral(" bpm");
}

}  // namespace vadavuv::training
