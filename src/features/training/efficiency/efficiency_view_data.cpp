/*
 * Gathers what the efficiency section shows for one session. A session of several sports takes a
 * short path that computes figures per sub-session and returns. Otherwise the sport flags are set
 * first, since they choose the trend column, the decoupling input and whether a split is fetched.
 * The lap samples are then merged and live figures computed from them, and at the end these fill
 * the gaps that the stored figures leave.
 */
#include "features/training/efficiency/efficiency_view_data.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/efficiency/efficiency_recommendations.h"
#include "features/training/efficiency/efficiency_trend_analyzer.h"
#include "features/training/efficiency/efficiency_trend_query.h"
#include "features/training/model/session_model.h"
#include "features/training/model/session_sports.h"
#include "features/training/split_analysis/split_analysis_repository.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::training {

namespace {

constexpr qint64 kTrendDays = 90;

std::vector<EfficiencyTrendPoint> trendOf(const TrainingSession& session, bool running,
                                          const EfficiencySectionServices& services) {
  if (!services.database) return {};
  // Loaded sessions keep their own wall clock; the rows hold the instants.
  const QDateTime start =
      session.startTime.plusSeconds(-session.startTimeUtcOffset).toUtc().toQDateTime();
  try {
    // The range covers the 90 days up to the session's own start, that bound included, so sessions
    // starting later do not influence its trend. Anything that is not running is measured by
    // power.
    return loadEfficiencyTrend(*services.database, running ? EfficiencyFactor::pace : EfficiencyFactor::power,
                               session.type, session.integration, start.addDays(-kTrendDays), start);
  } catch (const std::exception& e) {
    // A failed query costs only the trend: the error is logged and the other figures still load.
    // The empty trend then also silences the recommendations.
    getLogger().error(QStringLiteral("Failed to load the efficiency trend of session ") + session.id,
                      QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace

// Trend points, recommendations and the relative drift do not count, so a section holding nothing
// but a trend is empty.
bool EfficiencyViewData::isEmpty() const {
  return !hrPaceFactor && !hrPowerFactor && !decoupling && !runningEconomy && !splitAnalysis && parts.empty();
}

EfficiencyViewData loadEfficiencyViewData(const TrainingSession& session, const athlete::AthleteSettings& athlete,
                                          const EfficiencySectionServices& services) {
  EfficiencyViewData data;
  // The early return leaves both sport flags false and every top-level figure unset. A sub-session
  // without figures adds no part.
  if (spansSeveralSports(session)) {
    // Stored figures of such a session came from across its sports: none of them is shown.
    for (const auto& sub : session.sessions)
      if (auto metrics = computeEfficiencyMetricsForSubSession(sub)) data.parts.push_back({sub.type, *metrics});
    return data;
  }
  data.isRunning = EfficiencyCalculator::isRunningType(session.type);
  data.isCycling = EfficiencyCalculator::isCyclingType(session.type);
  data.trendPoints = trendOf(session, data.isRunning, services);

  const EfficiencyCalculator calc;
  const IntSeries hr = mergeIntSamples(session, &Lap::hrSamples);
  const RealSeries pace = mergeDoubleSamples(session, &Lap::paceSamples);
  const RealSeries speed = mergeDoubleSamples(session, &Lap::speedSamples);
  const RealSeries power = mergeDoubleSamples(session, &Lap::powerSamples);
  // Pace stands in only when the laps hold no speed at all, and the two are never mixed. A pace of
  // 5 min/km becomes 12 km/h.
  const RealSeries speedForFactor = speed.isEmpty() ? calc.buildSpeedSamplesFromPace(pace) : speed;

  std::optional<double> livePace, livePower;
  if (!hr.isEmpty() && !speedForFactor.isEmpty()) livePace = calc.calculateHrPaceFactor(hr, speedForFactor);
  if (!hr.isEmpty() && !power.isEmpty()) livePower = calc.calculateHrPaceFactor(hr, power);
  if (data.isRunning && !speedForFactor.isEmpty()) {
    data.decouplingResult = calc.calculateDecoupling(hr, speedForFactor);
  } else if (data.isCycling && !power.isEmpty()) {
    data.decouplingResult = calc.calculateDecoupling(hr, power);
  }
  // Both percentages are taken relative to the athlete's settings, so an FTP or maximum heart rate
  // of zero rules the result out.
  if (data.isCycling && !power.isEmpty() && !hr.isEmpty() && athlete.ftp > 0 && athlete.maxHeartRate > 0) {
    data.relativeDriftResult = calc.calculateRelativeDriftDecoupling(hr, static_cast<int>(athlete.maxHeartRate),
                                                                     power, static_cast<double>(athlete.ftp));
  }
  // Tests the recorded speed and not speedForFactor: a session with pace alone gets no split.
  if ((data.isRunning || data.isCycling) && !speed.isEmpty()) {
    data.splitAnalysis = SplitAnalysisRepository(services.analytical).getSplitForSession(session.id);
  }

  data.decoupling = session.decoupling;
  // Has to come before the recommendations, which read data.decoupling and would otherwise miss a
  // drift known only from the samples.
  if (!data.decoupling && data.decouplingResult) data.decoupling = data.decouplingResult->decouplingPercent;
  data.recommendations = EfficiencyRecommendationGenerator::generate(
      data.decoupling, EfficiencyTrendAnalyzer::analyzeTrend(data.trendPoints));
  data.hrPaceFactor = session.hrPaceFactor ? session.hrPaceFactor : livePace;
  data.hrPowerFactor = session.hrPowerFactor ? session.hrPowerFactor : livePower;
  // Falls back to the same live value as hrPaceFactor, as running economy repeats that figure.
  data.runningEconomy = session.runningEconomy ? session.runningEconomy : livePace;
  return data;
}

}  // namespace vadavuv::training
