/*
 * Works out the running and cycling dynamics tiles of a session. The session's type decides which
 * panels are considered, and a panel is made only if some lap has samples in one of its series.
 * Each series is then gathered over all laps, averaged and turned into a tile with its text and
 * judgement. Small accessor functions stand for the series, so the same lap walk serves them all.
 */
#include "features/training/screens/details_view/session_biomechanics.h"

#include "features/training/model/session_model.h"
#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

using SeriesOf = const RealSeries& (*)(const Lap&);

// Joins one series over all laps. Every sample weighs the same, so longer series count for more:
// 100 samples of 1.0 and 300 of 1.2 average 1.15, not 1.1.
std::vector<double> collect(const TrainingSession& session, SeriesOf series) {
  std::vector<double> values;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      for (const auto& entry : series(lap)) values.push_back(entry.value);
    }
  }
  return values;
}

// Looks only for the presence of samples, not at their values, and stops at the first one found.
bool anyLapHas(const TrainingSession& session, std::initializer_list<SeriesOf> series) {
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      for (SeriesOf s : series) {
        if (!s(lap).isEmpty()) return true;
      }
    }
  }
  return false;
}

// The accessors return references into the lap, so nothing is copied; the lap has to outlive their
// use.
const RealSeries& stride(const Lap& l) { return l.runningStrideLengthSamples; }
const RealSeries& contact(const Lap& l) { return l.runningGroundContactTimeSamples; }
const RealSeries& oscillation(const Lap& l) { return l.runningVerticalOscillationSamples; }
const RealSeries& stance(const Lap& l) { return l.stanceTimeBalanceSamples; }
const RealSeries& balance(const Lap& l) { return l.leftRightBalanceSamples; }
const RealSeries& leftTorque(const Lap& l) { return l.leftTorqueEffectivenessSamples; }
const RealSeries& rightTorque(const Lap& l) { return l.rightTorqueEffectivenessSamples; }
const RealSeries& leftSmooth(const Lap& l) { return l.leftPedalSmoothnessSamples; }
const RealSeries& rightSmooth(const Lap& l) { return l.rightPedalSmoothnessSamples; }

// These lists decide whether a panel appears. A series that gets a tile in sessionBiomechanics
// belongs here too, or a session holding only that series would show no panel.
const std::initializer_list<SeriesOf> kRunningSeries = {stride, contact, oscillation, stance};
const std::initializer_list<SeriesOf> kCyclingSeries = {balance, leftTorque, rightTorque, leftSmooth, rightSmooth};

// NaN compares false both ways, so a NaN value is neither good nor a warning.
BiomechanicsTile tile(BiomechanicsMetric metric, const QString& label, double value, int decimals, const QString& unit,
                      bool good, bool warning) {
  // The value is kept unrounded beside its rounded text.
  return {metric, label, value, l10n::formatFixed(value, decimals) + unit, good, warning};
}

// Both limits count as good. The judgement uses the unrounded value, so 52.04 is a warning
// although one decimal hides the excess. This is the only kind of tile that can warn.
BiomechanicsTile balanceTile(BiomechanicsMetric metric, double v) {
  return tile(metric, l10n::uiText(l10n::SessionText::detailsLrBalance), v, 1, QStringLiteral("%"), v >= 48 && v <= 52, v < 48 || v > 52);
}

// Needs both sides: with only the left pedal recorded there is no result, hence no tile. Each side
// weighs half whatever its number of samples, so 0.80 and 0.90 give 0.85.
std::optional<double> meanOfBoth(std::optional<double> a, std::optional<double> b) {
  if (!a || !b) return std::nullopt;
  return (*a + *b) / 2;
}

}  // namespace

bool isRunningActivity(const QString& type) {
  const QString t = type.toLower();
  return t.contains(QLatin1String("run")) || t.contains(QLatin1String("trail")) || t.contains(QLatin1String("track"));
}

bool isCyclingActivity(const QString& type) {
  const QString t = type.toLower();
  return t.contains(QLatin1String("cycl")) || t.contains(QLatin1String("bike"));
}

// The empty check comes first to avoid dividing zero by zero. A single NaN among the values makes
// the whole mean NaN.
std::optional<double> averageOf(const std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

SessionBiomechanics sessionBiomechanics(const TrainingSession& session) {
  SessionBiomechanics out;
  // The two sport tests are independent, not alternatives: "Track Cycling" passes both and can get
  // both panels.
  if (isRunningActivity(session.type) && anyLapHas(session, kRunningSeries)) {
    BiomechanicsPanel panel{l10n::uiText(l10n::SessionText::detailsRunningDynamics), {}};
    // A series without samples yields no average and its tile is left out; the others keep the
    // order written here.
    if (auto v = averageOf(collect(session, stride))) {
      // Outside its range this tile is neutral, as the warning flag is fixed to false.
      panel.tiles.push_back(tile(BiomechanicsMetric::strideLength, l10n::uiText(l10n::SessionText::detailsStrideLength), *v, 2,
                                 QStringLiteral(" m"), *v >= 1.6 && *v <= 2.4, false));
    }
    if (auto v = averageOf(collect(session, contact))) {
      panel.tiles.push_back(tile(BiomechanicsMetric::groundContact, l10n::uiText(l10n::SessionText::detailsGroundContact), *v, 0,
                                 QStringLiteral(" ms"), *v >= 180 && *v <= 250, false));
    }
    if (auto v = averageOf(collect(session, oscillation))) {
      // There is only an upper limit, and 8 itself is still good.
      panel.tiles.push_back(tile(BiomechanicsMetric::verticalOscillation, l10n::uiText(l10n::SessionText::detailsVerticalOsc), *v, 1,
                                 QStringLiteral(" mm"), *v <= 8, false));
    }
    if (auto v = averageOf(collect(session, stance))) panel.tiles.push_back(balanceTile(BiomechanicsMetric::stanceBalance, *v));
    out.running = std::move(panel);
  }
  if (isCyclingActivity(session.type) && anyLapHas(session, kCyclingSeries)) {
    BiomechanicsPanel panel{l10n::uiText(l10n::SessionText::detailsCyclingDynamics), {}};
    if (auto v = averageOf(collect(session, balance))) panel.tiles.push_back(balanceTile(BiomechanicsMetric::cyclingBalance, *v));
    // Torque effectiveness and pedal smoothness are stored as fractions (0.85): shown in per cent.
    if (auto v = meanOfBoth(averageOf(collect(session, leftTorque)), averageOf(collect(session, rightTorque)))) {
      // Scaled before judging, because the limit of 60 is in per cent: 0.85 becomes 85 and passes.
      const double percent = *v * 100.0;
      panel.tiles.push_back(tile(BiomechanicsMetric::torqueEffectiveness, l10n::uiText(l10n::SessionText::detailsTorqueEffect), percent, 0,
                                 QStringLiteral("%"), percent >= 60, false));
    }
    if (auto v = meanOfBoth(averageOf(collect(session, leftSmooth)), averageOf(collect(session, rightSmooth)))) {
      const double percent = *v * 100.0;
      panel.tiles.push_back(tile(BiomechanicsMetric::pedalSmoothness, l10n::uiText(l10n::SessionText::detailsPedalSmooth), percent, 0,
                                 QStringLiteral("%"), percent >= 60, false));
    }
    out.cycling = std::move(panel);
  }
  return out;
}

// Repeats the two panel conditions of sessionBiomechanics without computing averages or texts.
// Change them together, or the page may place an empty section or omit a filled one.
bool hasSessionBiomechanicsContent(const TrainingSession& session) {
  return (isRunningActivity(session.type) && anyLapHas(session, kRunningSeries)) ||
         (isCyclingActivity(session.type) && anyLapHas(session, kCyclingSeries));
}

}  // namespace vadavuv::training
