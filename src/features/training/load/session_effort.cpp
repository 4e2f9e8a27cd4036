/*
 * Derives what is shown about one session's training load: its effort, the load history around it,
 * the kind of score behind it and a recovery hint. The history comes through a callback and is
 * optional, so the effort is computed first and survives when the history is absent or fails. The
 * labels ask the load calculator which score applies to each lap, once over the whole session and
 * once for each part.
 */
#include "features/training/load/session_effort.h"

#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/load/training_load_repository.h"
#include "features/training/load/training_load_service.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"

#include <QStringList>

#include <exception>

namespace vadavuv::training {

namespace {

constexpr std::uint32_t kBlue = 0xFF2196F3;
constexpr std::uint32_t kGreen = 0xFF4CAF50;
constexpr std::uint32_t kOrange = 0xFFFF9800;
constexpr std::uint32_t kRed = 0xFFF44336;
constexpr std::uint32_t kGrey = 0xFF9E9E9E;

}  // namespace

SessionEffortData loadSessionEffortData(const TrainingSession& session, const TrainingLoadSource& source) {
  SessionEffortData data;
  data.totalEffort = TrainingLoadService::getTotalEffortForSession(session);
  // An empty callback means no history is available; both snapshots stay unset.
  if (!source) return data;
  // Stored sessions hold their own wall clock; the history is keyed by instants.
  const DateTime start = session.startTime.plusSeconds(-session.startTimeUtcOffset).toUtc();
  try {
    // Up to just before the start, so the session's own samples stay out of "before".
    const TrainingLoadData history =
        source(start.plusSeconds(-TrainingLoadRepository::kLeadInSeconds), start.plus(Duration(-1)));
    const QDate day = localDayOf(start);
    auto ref = history.ctl.upper_bound(day);
    // True for an empty history as well as for one that begins after the session's day.
    if (ref == history.ctl.begin()) return data;
    --ref;
    // This may be an earlier day than the session's own; the step below then continues over the
    // rest days between them.
    data.loadBefore = history.snapshotAt(ref->first);
    if (data.totalEffort > 0) data.loadAfter = DailyEffortAggregator::withLoadAdded(history, day, data.totalEffort);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Failed to load DuckDB training load context, showing effort only"),
                        QString::fromUtf8(e.what()));
  }
  return data;
}

namespace {

constexpr std::uint32_t kPurple = 0xFF9C27B0;

// The kind of load of some laps: one score, or several named together.
EffortType effortTypeOf(const bool (&scored)[4]) {
  // The array order fixes the order in a mixed label, whatever order the laps came in. Laps
  // without a score are not listed, so they do not turn a single kind into a mixed one.
  const std::pair<LoadScore, const char*> named[] = {{LoadScore::tss, "TSS"}, {LoadScore::rss, "RSS"}, {LoadScore::trimp, "TRIMP"}};
  QStringList kinds;
  for (const auto& [score, name] : named)
    if (scored[static_cast<int>(score)]) kinds << QString::fromLatin1(name);
  if (kinds.size() > 1) return {kPurple, QStringLiteral("Mixed (%1)").arg(kinds.join(QStringLiteral(" + ")))};
  if (scored[static_cast<int>(LoadScore::tss)]) return {kBlue, QStringLiteral("Power-based (TSS)")};
  if (scored[static_cast<int>(LoadScore::rss)]) return {kGreen, QStringLiteral("Pace-based (RSS)")};
  if (scored[static_cast<int>(LoadScore::trimp)]) return {kOrange, QStringLiteral("HR-based (TRIMP)")};
  // Left for when no lap has a score, including when there are no laps.
  return {kGrey, QStringLiteral("Effort Score")};
}

// The final value of each lap's cumulative effort, summed (as the session's total is).
double loadOfLaps(const std::vector<Lap>& laps) {
  double total = 0.0;
  for (const auto& lap : laps) {
    const RealSeries& series = lap.effortScoreSamples;
    for (const auto* it = series.begin(); it != series.end(); ++it) {
      const auto* next = it + 1;
      // The values are running totals, so only the last one before a drop or the end counts. A
      // series of 10, 30, 5, 20 restarts after 30 and adds 30 + 20 = 50; an empty one adds
      // nothing.
      if (next == series.end() || next->value < it->value) total += it->value;
    }
  }
  return total;
}

}  // namespace

EffortType determineEffortType(const TrainingSession& session, const LoadSettings& settings) {
  // One flag per LoadScore value, used as the index, so the array must grow with that enum.
  bool scored[4] = {};
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps)
      scored[static_cast<int>(TrainingLoadCalculator::scoreFor(lap, loadSportOfLap(session, sub, lap), settings))] = true;
  return effortTypeOf(scored);
}

std::vector<LegLoad> legLoads(const TrainingSession& session, const LoadSettings& settings) {
  std::vector<LegLoad> out;
  for (const auto& sub : session.sessions) {
    // Declared inside the loop so that each part starts clear; otherwise a run after a ride would
    // be labelled as mixed.
    bool scored[4] = {};
    for (const auto& lap : sub.laps)
      scored[static_cast<int>(TrainingLoadCalculator::scoreFor(lap, loadSportOfLap(session, sub, lap), settings))] = true;
    out.push_back({sub.type, loadOfLaps(sub.laps), effortTypeOf(scored)});
  }
  return out;
}

RecoveryRecommendation recoveryRecommendation(double totalEffort, double tsbAfter) {
  RecoveryRecommendation r;
  // The limits are exclusive and tested from the highest down: exactly 200 gets the moderate
  // advice.
  if (totalEffort > 200) {
    r = {kOrange, RecoveryIcon::alert, QStringLiteral("High training load. Consider 1-2 easy days or rest.")};
  } else if (totalEffort > 150) {
    r = {kBlue, RecoveryIcon::rest, QStringLiteral("Moderate training load. Easy day recommended tomorrow.")};
  } else if (totalEffort > 100) {
    r = {kGreen, RecoveryIcon::ready, QStringLiteral("Good training stimulus. Normal recovery expected.")};
  } else {
    r = {kGreen, RecoveryIcon::ready, QStringLiteral("Light session. Ready for more training.")};
  }
  // Applied on top of whichever advice was chosen. It appends text and replaces the colour but
  // keeps the icon: an effort of 80 with a form of -25 stays "ready", in red.
  if (tsbAfter < -20) {
    r.text += QStringLiteral(" High accumulated fatigue - prioritize recovery.");
    r.color = kRed;
  }
  return r;
}

}  // namespace vadavuv::training
