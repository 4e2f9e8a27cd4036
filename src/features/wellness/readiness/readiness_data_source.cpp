#include "features/wellness/readiness/readiness_data_source.h"

#include "data/duckdb/duckdb_service.h"
#include "features/training/load/training_load_repository.h"
#include "utils/date_time.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vadavuv::wellness {

namespace {

constexpr qint64 kWindowBackMs = 30LL * 86'400'000;
constexpr qint64 kWindowAheadMs = 86'400'000;

std::optional<int> positiveWhole(double v) {
  if (!(v > 0) || !std::isfinite(v)) return std::nullopt;
  return static_cast<int>(std::lround(v));
}

bool sameLocalDay(const QDateTime& t, const QDate& day) { return t.toLocalTime().date() == day; }

// The day's longest night (the first of equally long ones) gives the day's own inputs.
ReadinessDayInputs todayInputsOf(std::vector<const ReadinessSleep*>& today) {
  if (today.empty()) return {};
  std::stable_sort(today.begin(), today.end(),
                   [](const ReadinessSleep* a, const ReadinessSleep* b) { return a->durationSeconds > b->durationSeconds; });
  const ReadinessSleep& s = *today.front();
  ReadinessDayInputs in;
  in.sleepScore = s.sleepScore;
  in.hrv = positiveWhole(s.hrvAverage);
  in.restingHr = positiveWhole(s.hrAverage);
  if (s.durationSeconds != 0) in.sleepDurationSeconds = static_cast<int>(s.durationSeconds);
  return in;
}

}  // namespace

ReadinessDataSource::ReadinessDataSource(ReadinessSleepLoader sleeps, std::shared_ptr<duck::DuckDBService> analytical)
    : sleeps_(std::move(sleeps)), analytical_(std::move(analytical)) {}

namespace {

// The baselines over the nights in order; `hrv` and `hr` are scratch the caller may reuse.
template <class Nights, class Night>
ReadinessBaselines baselinesOf(const Nights& sleeps, Night&& night, std::vector<double>& hrv, std::vector<double>& hr) {
  if (sleeps.size() < 7) return {};
  hrv.clear();
  hr.clear();
  for (const auto& entry : sleeps) {
    const ReadinessSleep& s = night(entry);
    if (s.hrvAverage > 0) hrv.push_back(s.hrvAverage);
    if (s.hrAverage > 0) hr.push_back(s.hrAverage);
  }
  if (hrv.empty() || hr.empty()) return {};
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
  };
  ReadinessBaselines b;
  b.hrvMean = mean(hrv);
  double squares = 0;
  for (double x : hrv) squares += (x - b.hrvMean) * (x - b.hrvMean);
  b.hrvStdDev = std::max(1.0, std::sqrt(squares / static_cast<double>(hrv.size())));
  b.restingHrMean = mean(hr);
  b.sampleCount = static_cast<int>(std::max(hrv.size(), hr.size()));
  return b;
}

}  // namespace

ReadinessBaselines ReadinessDataSource::computeBaselines(const std::vector<ReadinessSleep>& sleeps) {
  std::vector<double> hrv, hr;
  return baselinesOf(sleeps, [](const ReadinessSleep& s) -> const ReadinessSleep& { return s; }, hrv, hr);
}

ReadinessDayInputs ReadinessDataSource::extractTodayInputs(const std::vector<ReadinessSleep>& sleeps, const QDate& day) {
  std::vector<const ReadinessSleep*> today;
  for (const auto& s : sleeps)
    if (sameLocalDay(s.date, day)) today.push_back(&s);
  return todayInputsOf(today);
}

std::optional<std::map<QDate, double>> ReadinessDataSource::balances(const QDate& first, const QDate& last) const {
  try {
    if (!analytical_ || !analytical_->isInitialized()) return std::nullopt;
    training::TrainingLoadRepository repository(*analytical_);
    // A day's balance counts that whole day's sessions, as the load series does.
    const DateTime lastInstant = training::localMidnightOf(last.addDays(1)).plus(Duration(-1));
    const training::TrainingLoadData data = repository.getTrainingLoadData(training::localMidnightOf(first), lastInstant);
    std::map<QDate, double> out;
    for (QDate d = first; d <= last; d = d.addDays(1)) out[d] = training::valueAt(data.tsb, d);
    return out;
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("ReadinessDataSource: could not fetch TSB"), QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

ReadinessInputBundle ReadinessDataSource::bundleFor(const std::vector<ReadinessSleep>& window, const QDate& day,
                                                    const std::optional<std::map<QDate, double>>& tsb) const {
  std::vector<ReadinessSleep> others;
  for (const auto& s : window)
    if (!sameLocalDay(s.date, day)) others.push_back(s);
  ReadinessInputBundle bundle;
  bundle.baselines = computeBaselines(others);
  bundle.today = extractTodayInputs(window, day);
  if (tsb) {
    const auto it = tsb->find(day);
    if (it != tsb->end()) bundle.today.tsb = it->second;
  }
  return bundle;
}

ReadinessInputBundle ReadinessDataSource::fetch(const QDateTime& day) const {
  const std::vector<ReadinessSleep> window = sleeps_ ? sleeps_(day.addMSecs(-kWindowBackMs), day.addMSecs(kWindowAheadMs))
                                                     : std::vector<ReadinessSleep>{};
  const QDate date = day.toLocalTime().date();
  return bundleFor(window, date, balances(date, date));
}

std::vector<std::pair<QDate, ReadinessInputBundle>> ReadinessDataSource::fetchDays(const QDate& first, const QDate& last,
                                                                                    std::vector<qint64>* midnights) const {
  std::vector<std::pair<QDate, ReadinessInputBundle>> out;
  if (!first.isValid() || !last.isValid() || last < first) return out;
  const QDateTime from = first.startOfDay().addMSecs(-kWindowBackMs);
  const QDateTime to = last.startOfDay().addMSecs(kWindowAheadMs);
  // The training load comes from the analytical store while the nights are read: two stores,
  // nothing shared. A wait that finds the job not started runs it here, so a full pool cannot
  // hold it back; the guard waits on every way out, a failed night read included.
  QFuture<std::optional<std::map<QDate, double>>> loads =
      QtConcurrent::run(workPool(), [this, first, last] { return balances(first, last); });
  struct WaitFor {
    QFuture<std::optional<std::map<QDate, double>>>& future;
    ~WaitFor() { future.waitForFinished(); }
  } waitForLoads{loads};
  const std::vector<ReadinessSleep> all = sleeps_ ? sleeps_(from, to) : std::vector<ReadinessSleep>{};
  const auto tsb = loads.result();
  // Years of days over years of nights: each night's instant and local day are taken once, and
  // each day's window slides over the nights in time order. A window keeps the loader's order, as
  // a night's baseline sums and ties between equal durations depend on it.
  std::vector<qint64> instants(all.size());
  std::vector<QDate> localDays(all.size());
  std::vector<std::size_t> byTime(all.size());
  // Nights share their days' midnights: a local date-time's instant depends only on its wall
  // time and whether it is daylight-saving time, so each is converted once.
  std::unordered_map<qint64, qint64> instantOfWallTime[2];
  for (std::size_t i = 0; i < all.size(); ++i) {
    const QDateTime& date = all[i].date;
    if (date.timeSpec() == Qt::LocalTime && date.isValid()) {
      const QDate wallDay = date.date();
      const qint64 wall = wallDay.toJulianDay() * 86'400'000 + date.time().msecsSinceStartOfDay();
      auto& known = instantOfWallTime[date.isDaylightTime() ? 1 : 0];
      auto it = known.find(wall);
      if (it == known.end()) it = known.emplace(wall, date.toMSecsSinceEpoch()).first;
      instants[i] = it->second;
      localDays[i] = wallDay;
    } else {
      instants[i] = date.toMSecsSinceEpoch();
      localDays[i] = date.toLocalTime().date();
    }
    byTime[i] = i;
  }
  std::stable_sort(byTime.begin(), byTime.end(), [&](std::size_t a, std::size_t b) { return instants[a] < instants[b]; });
  std::size_t begin = 0, end = 0;
  std::vector<std::size_t> inWindow;
  // A day's other nights by reference, their figures in buffers kept from day to day.
  std::vector<const ReadinessSleep*> others, today;
  std::vector<double> hrvScratch, hrScratch;
  if (midnights) midnights->clear();
  out.reserve(static_cast<std::size_t>(first.daysTo(last) + 1));
  for (QDate d = first; d <= last; d = d.addDays(1)) {
    const qint64 midnight = DateTime::localMidnight(d.year(), d.month(), d.day()).microseconds() / 1000;
    if (midnights) midnights->push_back(midnight);
    const qint64 windowFrom = midnight - kWindowBackMs, windowTo = midnight + kWindowAheadMs;
    while (begin < byTime.size() && instants[byTime[begin]] < windowFrom) ++begin;
    if (end < begin) end = begin;
    while (end < byTime.size() && instants[byTime[end]] <= windowTo) ++end;
    inWindow.assign(byTime.begin() + static_cast<std::ptrdiff_t>(begin), byTime.begin() + static_cast<std::ptrdiff_t>(end));
    std::sort(inWindow.begin(), inWindow.end());
    others.clear();
    today.clear();
    for (std::size_t i : inWindow) {
      if (localDays[i] == d) today.push_back(&all[i]);
      else others.push_back(&all[i]);
    }
    ReadinessInputBundle bundle;
    bundle.baselines =
        baselinesOf(others, [](const ReadinessSleep* s) -> const ReadinessSleep& { return *s; }, hrvScratch, hrScratch);
    bundle.today = todayInputsOf(today);
    if (tsb) {
      const auto it = tsb->find(d);
      if (it != tsb->end()) bundle.today.tsb = it->second;
    }
    out.emplace_back(d, bundle);
  }
  return out;
}

ReadinessScore calculateReadiness(const ReadinessDataSource& source, const QDateTime& day) {
  return readinessFromBundle(source.fetch(day));
}

}  // namespace vadavuv::wellness
