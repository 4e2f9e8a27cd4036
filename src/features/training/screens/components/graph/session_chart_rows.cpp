/*
 * Turns a session's laps into time-sorted chart rows and derives from them the variable lists,
 * tick spacing, time texts and default sizes that the charts need. A variable is known by its
 * number, 0 to 6: the same number picks the lap's series, the column in a row's values and the
 * entry in sampleVariableKeys(), so those orders must change together. A missing sample is carried
 * as NaN and turned into "no value" on lookup. The interval, like any other use of the first and
 * last row as a span, depends on rows staying in time order.
 */
#include "features/training/screens/components/graph/session_chart_rows.h"

#include "features/training/model/session_wall_clock.h"

#include "features/training/screens/details_view/session_laps.h"
#include "features/training/model/session_model.h"
#include "utils/numbers.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vadavuv::training {

namespace {


// The lap's seven sample series, in variable order.
template <class F>
void forEachSeriesOf(const Lap& lap, F&& f) {
  // The callback takes its series as a generic reference because the series need not share one
  // sample type. Empty series are passed too, so callers have to cope with them.
  f(0, lap.hrSamples);
  f(1, lap.speedSamples);
  f(2, lap.paceSamples);
  f(3, lap.powerSamples);
  f(4, lap.cadenceSamples);
  f(5, lap.distanceSamples);
  f(6, lap.altitudeSamples);
}

// Uses the numbering of forEachSeriesOf; a number past the known variables counts as absent.
bool hasVariable(const Lap& lap, std::size_t variable) {
  switch (variable) {
    case 0: return !lap.hrSamples.isEmpty();
    case 1: return !lap.speedSamples.isEmpty();
    case 2: return !lap.paceSamples.isEmpty();
    case 3: return !lap.powerSamples.isEmpty();
    case 4: return !lap.cadenceSamples.isEmpty();
    case 5: return !lap.distanceSamples.isEmpty();
    case 6: return !lap.altitudeSamples.isEmpty();
    default: return false;
  }
}

}  // namespace

// An unknown key and a gap in the samples both come back as no value, so callers never see the
// NaN.
std::optional<double> ChartRow::value(const QString& key) const {
  const auto i = sampleVariableIndex(key);
  if (!i || std::isnan(values[*i])) return std::nullopt;
  return values[*i];
}

// Builds rows lap by lap. With heart rate at 0, 1 and 2 s and power at 1 and 3 s, a lap gives rows
// at 0, 1, 2 and 3 s; power fills the rows at 1 and 3 s and stays NaN in the other two. Both the
// merge and the fill move forward only, so they rely on each series being in ascending time order.
std::vector<ChartRow> prepareChartData(const TrainingSession& session) {
  std::vector<ChartRow> rows;
  const auto laps = flattenedLaps(session);
  // Each lap's times: the sorted union of its series' times, each with the time base of the
  // first series (in variable order) that has it; then every series fills its column in one
  // walk beside them.
  std::vector<std::pair<qint64, bool>> times, merged;
  bool ordered = true;
  // At least each lap's longest series in rows; usually exactly that.
  std::size_t expected = 0;
  // A first pass over the laps just to size the reservation; a lap whose series have different
  // times can need more rows than this, and the vector then grows.
  for (const Lap& lap : laps) {
    std::size_t longest = 0;
    forEachSeriesOf(lap, [&](std::size_t, const auto& series) { longest = std::max(longest, series.size()); });
    expected += longest;
  }
  rows.reserve(expected);
  for (std::size_t lapIndex = 0; lapIndex < laps.size(); ++lapIndex) {
    const Lap& lap = laps[lapIndex];
    times.clear();
    forEachSeriesOf(lap, [&](std::size_t, const auto& series) {
      if (series.isEmpty()) return;
      const auto* b = series.begin();
      const auto* e = series.end();
      const bool utc = series.isUtc();
      if (times.size() == series.size()) {
        bool same = true;
        for (std::size_t i = 0; i < times.size() && same; ++i) same = times[i].first == b[i].us;
        if (same) return;  // channels recorded together share their times
      }
      merged.clear();
      merged.reserve(times.size() + series.size());
      auto t = times.begin();
      for (const auto* p = b; p != e; ++p) {
        while (t != times.end() && t->first < p->us) merged.push_back(*t++);
        // A time already in the union keeps the entry, and so the time base, of the earlier
        // series.
        if (t != times.end() && t->first == p->us) {
          merged.push_back(*t++);
        } else {
          merged.emplace_back(p->us, utc);
        }
      }
      merged.insert(merged.end(), t, times.end());
      times.swap(merged);
    });
    if (times.empty()) continue;
    // Laps that merely touch, with equal times at the boundary, are still in order and need no
    // sort.
    if (!rows.empty() && times.front().first < rows.back().timestamp.microseconds()) ordered = false;
    const std::size_t base = rows.size();
    for (const auto& [us, utc] : times) {
      ChartRow row;
      row.timestamp = DateTime::fromMicroseconds(us, utc);
      // Columns start as NaN so that a variable without a sample at this time reads as a gap and
      // not as zero.
      row.values.fill(kNaN);
      row.lapIndex = static_cast<int>(lapIndex);
      rows.push_back(row);
    }
    forEachSeriesOf(lap, [&](std::size_t variable, const auto& series) {
      // Starts at the lap's own first row, so samples cannot land in an earlier lap. The walk
      // needs no end check because the merge put each of these sample times among the lap's rows.
      std::size_t i = base;
      for (const auto& e : series) {
        while (rows[i].timestamp.microseconds() < e.us) ++i;
        rows[i].values[variable] = static_cast<double>(e.value);
      }
    });
  }
  // Stable, so rows of one time keep their lap order.
  if (!ordered)
    std::stable_sort(rows.begin(), rows.end(), [](const ChartRow& a, const ChartRow& b) {
      return a.timestamp.microseconds() < b.timestamp.microseconds();
    });
  return rows;
}

QStringList getAvailableVariables(const TrainingSession& session) {
  const auto laps = flattenedLaps(session);
  QStringList out;
  for (std::size_t v = 0; v < kSampleVariableCount; ++v) {
    if (std::any_of(laps.begin(), laps.end(), [&](const Lap& lap) { return hasVariable(lap, v); }))
      out << sampleVariableKeys()[v];
  }
  return out;
}

// With neither heart rate nor speed available nothing is visible, and the other keys go to hidden
// in the order they came.
DefaultSelection setupDefaultSelection(const QStringList& available) {
  DefaultSelection out;
  if (available.contains(QStringLiteral("hr"))) out.visible << QStringLiteral("hr");
  if (available.contains(QStringLiteral("speed"))) {
    out.visible << QStringLiteral("speed");
    out.axisSides[QStringLiteral("speed")] = YAxisSide::right;
  }
  for (const auto& key : available)
    if (!out.visible.contains(key)) out.hidden << key;
  return out;
}

int calculateXAxisInterval(const std::vector<ChartRow>& rows) {
  if (rows.empty()) return 1;
  // Whole minutes, rounded down: a span of 30 min 59 s counts as 30 and still gets a label each
  // minute, while 121 minutes gives one every 10.
  const qint64 minutes = (rows.back().timestamp.microseconds() - rows.front().timestamp.microseconds()) / 60'000'000;
  if (minutes <= 30) return 1;
  if (minutes <= 120) return 5;
  if (minutes <= 240) return 10;
  return 15;
}

QString clockText(const DateTime& time, qint64 sessionUtcOffset) { return sessionClockText(sessionUtcOffset, time); }

QString timeAxisLabel(qint64 msecs, qint64 originMsecs, qint64 sessionUtcOffset, bool mobile) {
  const qint64 elapsed = (msecs - originMsecs) / 1000;
  const qint64 minutes = elapsed / 60;
  // The remainder is negative before the origin; abs leaves the sign to the minutes, so -65 s
  // reads "-1:05".
  const qint64 seconds = std::abs(elapsed % 60);
  // Past an hour the hours lead ("2:46:40", not "166:40"), so a long session's axis reads as a clock.
  QString text = elapsed >= 3600 ? QStringLiteral("%1:%2:%3")
                                       .arg(elapsed / 3600)
                                       .arg((elapsed / 60) % 60, 2, 10, QLatin1Char('0'))
                                       .arg(seconds, 2, 10, QLatin1Char('0'))
                                 : QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
  if (!mobile) text += QStringLiteral(" (%1)").arg(clockText(DateTime::fromMicroseconds(msecs * 1000, true), sessionUtcOffset));
  return text;
}

QString formatElapsed(qint64 msecs) {
  // Negative input shows as 00:00:00. Hours are not wrapped at a day: 3,909,000 ms gives 01:05:09.
  const qint64 total = std::max<qint64>(0, msecs / 1000);
  return QStringLiteral("%1:%2:%3")
      .arg(total / 3600, 2, 10, QLatin1Char('0'))
      .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(total % 60, 2, 10, QLatin1Char('0'));
}

double mainGraphHeight(bool useMultipleGraphs, int visibleVariables) {
  if (!useMultipleGraphs) return 400.0;
  // 200 per variable within limits: three variables give 600, five are held at 800, and none still
  // gives 200.
  return std::clamp(200.0 * visibleVariables, 200.0, 800.0);
}

// Compares microseconds, not the rounded msecs(), so a row a fraction of a millisecond inside a
// bound is kept. Rows exactly on a bound are dropped.
std::vector<ChartRow> rowsStrictlyInside(const std::vector<ChartRow>& rows, const DateTime& start,
                                         const DateTime& end) {
  std::vector<ChartRow> out;
  for (const auto& r : rows)
    if (r.timestamp.microseconds() > start.microseconds() && r.timestamp.microseconds() < end.microseconds())
      out.push_back(r);
  return out;
}

QStringList snapshotVariables(const std::vector<ChartRow>& rows) {
  QStringList out;
  if (rows.empty()) return out;
  for (std::size_t v = 0; v < kSampleVariableCount; ++v) {
    if (std::any_of(rows.begin(), rows.end(), [&](const ChartRow& r) { return !std::isnan(r.values[v]); }))
      out << sampleVariableKeys()[v];
  }
  return out;
}

}  // namespace vadavuv::training
