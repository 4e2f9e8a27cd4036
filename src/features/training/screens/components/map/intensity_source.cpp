/*
 * Maps each choice of track colouring to its identifier, its label and its samples. The functions
 * are stateless and switch on the same enum, with `none` handled after the switch as the fallback.
 * A caller can list the sources a session offers, then ask lap by lap for the chosen series, which
 * arrives in one common pair format whatever the sample type.
 */
#include "features/training/screens/components/map/intensity_source.h"

#include "features/training/model/session_model.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::training {

QString toString(IntensitySource source) {
  // There is no default case, so compilers that check enum switches can point out a newly added
  // value here. `none` leaves the switch and takes the final return.
  switch (source) {
    case IntensitySource::heartRate: return QStringLiteral("IntensitySource.heartRate");
    case IntensitySource::power: return QStringLiteral("IntensitySource.power");
    case IntensitySource::speed: return QStringLiteral("IntensitySource.speed");
    case IntensitySource::pace: return QStringLiteral("IntensitySource.pace");
    case IntensitySource::cadence: return QStringLiteral("IntensitySource.cadence");
    case IntensitySource::altitude: return QStringLiteral("IntensitySource.altitude");
    case IntensitySource::none: break;
  }
  return QStringLiteral("IntensitySource.none");
}

// The label is looked up on each call, and is meant for display; toString() gives the fixed,
// untranslated identifier.
QString intensitySourceLabel(IntensitySource source) {
  switch (source) {
    case IntensitySource::heartRate: return l10n::uiText(l10n::GraphText::graphVariableHeartRate);
    case IntensitySource::power: return l10n::uiText(l10n::HomeText::homePmcPower);
    case IntensitySource::speed: return l10n::uiText(l10n::GraphText::graphVariableSpeed);
    case IntensitySource::pace: return l10n::uiText(l10n::GraphText::graphVariablePace);
    case IntensitySource::cadence: return l10n::uiText(l10n::GraphText::graphVariableCadence);
    case IntensitySource::altitude: return l10n::uiText(l10n::GraphText::graphVariableAltitude);
    case IntensitySource::none: break;
  }
  return l10n::uiText(l10n::ExplorerText::workbenchNone);
}

std::vector<IntensitySource> availableIntensitySources(const TrainingSession& session) {
  // Starting with `none` means the list is never empty. A session with heart rate and altitude
  // samples gives {none, heartRate, altitude}.
  std::vector<IntensitySource> out{IntensitySource::none};
  if (session.hasHrSamples()) out.push_back(IntensitySource::heartRate);
  if (session.hasPowerSamples()) out.push_back(IntensitySource::power);
  if (session.hasSpeedSamples()) out.push_back(IntensitySource::speed);
  if (session.hasPaceSamples()) out.push_back(IntensitySource::pace);
  if (session.hasCadenceSamples()) out.push_back(IntensitySource::cadence);
  if (session.hasAltitudeSamples()) out.push_back(IntensitySource::altitude);
  return out;
}

namespace {
// Works for any series that has size() and whose elements carry `us` and `value`. The cast to
// double brings the different value types together.
template <class S>
std::vector<std::pair<qint64, double>> pairsOf(const S& series) {
  std::vector<std::pair<qint64, double>> out;
  out.reserve(series.size());
  for (const auto& e : series) out.emplace_back(e.us, static_cast<double>(e.value));
  return out;
}
}  // namespace

// Builds a new vector on each call, so a caller that needs the samples repeatedly should keep the
// result.
std::vector<std::pair<qint64, double>> intensitySeries(const Lap& lap, IntensitySource source) {
  switch (source) {
    case IntensitySource::heartRate: return pairsOf(lap.hrSamples);
    case IntensitySource::power: return pairsOf(lap.powerSamples);
    case IntensitySource::speed: return pairsOf(lap.speedSamples);
    case IntensitySource::pace: return pairsOf(lap.paceSamples);
    case IntensitySource::cadence: return pairsOf(lap.cadenceSamples);
    case IntensitySource::altitude: return pairsOf(lap.altitudeSamples);
    case IntensitySource::none: break;
  }
  return {};
}

QString toString(TileStyle style) {
  // Any value other than `dark` is reported as light.
  return style == TileStyle::dark ? QStringLiteral("TileStyle.dark") : QStringLiteral("TileStyle.light");
}

}  // namespace vadavuv::training
