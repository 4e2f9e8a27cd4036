/*
 * Turns one session into up to three estimates (threshold pace, threshold heart rate, VO2max) and
 * stores each as soon as it is found. The laps' samples are first merged into one time-ordered
 * series for heart rate and one for pace; the estimator classes then do the arithmetic, and the
 * repository supplies the VO2max history and takes the new rows. Pace is worked out before VO2max,
 * which may fall back on it.
 */
#include "features/training/capacity/capacity_estimation_service.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/capacity/capacity_estimators.h"
#include "features/training/capacity/data/capacity_repository.h"
#include "features/training/model/session_model.h"

#include <QDateTime>

#include <algorithm>

namespace vadavuv::training {

namespace {

// Matches "run" anywhere in the type and in any letter case, so "Trail Run" and "running" both
// count.
bool isRunningSession(const TrainingSession& session) { return session.type.toLower().contains(QLatin1String("run")); }

// Every lap's samples in one series; a later lap's sample wins an equal time.
template <class Series, class Out>
void mergeLaps(const TrainingSession& session, Series Lap::*series, std::vector<Out>& out) {
  // Appends in sub-session and lap order. That order, not the clock, decides which sample counts
  // as the later one when two times are equal.
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps)
      for (const auto& e : lap.*series) out.emplace_back(e.us, e.value);
  const auto earlier = [](const Out& a, const Out& b) { return a.first < b.first; };
  // Looks for a neighbour that is not strictly later than the one before it, so a repeated time
  // also leads to the merge: times 1, 2, 3 return here, 1, 2, 2 go on.
  if (std::adjacent_find(out.begin(), out.end(), [&](const Out& a, const Out& b) { return !earlier(a, b); }) ==
      out.end())
    return;  // laps in time order without overlaps: nothing to merge
  // The sort has to be stable: it leaves equal times in lap order, which is what lets the loop
  // below find the latest lap's sample at the end of each run.
  std::stable_sort(out.begin(), out.end(), earlier);
  // Keep the last of each run of equal times.
  std::vector<Out> unique;
  unique.reserve(out.size());
  for (std::size_t k = 0; k < out.size(); ++k) {
    // With times 5, 5, 6 the first 5 is skipped because its successor has the same time; the
    // second 5 and the 6 are kept.
    if (k + 1 < out.size() && out[k + 1].first == out[k].first) continue;
    unique.push_back(out[k]);
  }
  out = std::move(unique);
}

}  // namespace

CapacityEstimationResult CapacityEstimationService::estimateForSession(const athlete::AthleteSettings& settings,
                                                                       db::Database& database,
                                                                       const TrainingSession& session,
                                                                       const Uuid* uuid) {
  CapacityEstimationResult result;
  if (!uuid) return result;
  CapacityRepository repository(database, *uuid);
  // Taken once, so the rows of one call share the same time. It is the time of estimating, not of
  // the session.
  const QDateTime recordedAt = QDateTime::currentDateTime();
  const std::optional<QString> sessionId = session.id;

  std::vector<std::pair<qint64, qint64>> hr;
  mergeLaps(session, &Lap::hrSamples, hr);
  std::vector<TimedValue> pace;
  mergeLaps(session, &Lap::paceSamples, pace);

  if (isRunningSession(session) && !pace.empty()) {
    result.ftpa = FtpaEstimator::estimate(std::move(pace));
    if (result.ftpa)
      repository.insertEstimate(QStringLiteral("ftpa"), recordedAt, sessionId, QStringLiteral("estimated_20min"),
                                static_cast<double>(*result.ftpa));
  }

  const qint64 durationSeconds = wholeSeconds(session.duration);
  // The count is taken after merging, so samples dropped for a repeated time do not help reach
  // 200.
  if (hr.size() >= 200 && durationSeconds >= 1800) {
    result.lthr = LthrEstimator::estimateFromSession(std::move(hr), durationSeconds);
    if (result.lthr)
      repository.insertEstimate(QStringLiteral("lthr"), recordedAt, sessionId, QStringLiteral("session_hr"),
                                static_cast<double>(*result.lthr));
  }

  // Stored VO2max values go first; the pace formula is used only when there are none. There, a
  // pace just found in this session goes before the one in the settings.
  if (auto vo2 = Vo2MaxEstimator::estimateFromRecentSessions(repository.getRecentSessionVo2MaxValues())) {
    result.vo2max = vo2;
    repository.insertEstimate(QStringLiteral("vo2max"), recordedAt, sessionId, QStringLiteral("session_vo2max"), *vo2);
  } else if (const std::optional<qint64> ftpa =
                 result.ftpa ? result.ftpa : std::optional<qint64>(settings.ftpa)) {
    result.vo2max = Vo2MaxEstimator::estimateFromFtpa(*ftpa);
    if (result.vo2max)
      repository.insertEstimate(QStringLiteral("vo2max"), recordedAt, sessionId, QStringLiteral("ftpa_formula"),
                                *result.vo2max);
  }
  return result;
}

}  // namespace vadavuv::training
