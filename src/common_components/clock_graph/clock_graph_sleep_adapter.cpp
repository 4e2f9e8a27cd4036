/*
 * Turns one query row into a sleep's start and end, and a sleep into the points or ranges the
 * clock graph draws. The two steps are separate: clockGraphSleepFromRow finds the key prefix and
 * reads the times, while clockGraphItemsFromSleep depends only on the resulting struct and the
 * view mode. Start and end modes yield at most one point each, and the other modes walk the
 * hypnogram. A value that is no date raises, and the exception passes through to the caller.
 */
#include "common_components/clock_graph/clock_graph_sleep_adapter.h"

#include "core/query_row.h"

#include <stdexcept>

namespace vadavuv::ui::components {
namespace {

using duck::SleepPhase;

// Null is a missing date and gives none. Other values are tried as a date value, then an ISO
// string, then integer milliseconds. A string that does not parse falls through to the throw, so
// bad data is not taken for a missing time.
std::optional<QDateTime> dateOf(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (const auto dt = core::dateTimeOf(value)) return dt->toQDateTime().toLocalTime();
  if (value.is_string()) {
    if (const auto dt = core::parseIsoDateTime(QString::fromStdString(value.get<std::string>()))) {
      return dt->toQDateTime().toLocalTime();
    }
  }
  if (value.is_number_integer()) {
    if (const auto dt = core::localFromMilliseconds(value.get<qint64>())) return dt->toQDateTime();
  }
  throw std::runtime_error("not a date: " + value.dump());
}

// The row's own integration value wins over guesses from key prefixes, and a plain "integration"
// column comes last. In the prefix pass the order of the list decides, not the order of the keys:
// a row with both "garmin." and "oura." keys gives "oura".
QString providerOf(const Json& row) {
  for (auto it = row.begin(); it != row.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (key.contains(QLatin1String(".sleep.integration")) && it->is_string() && !it->get<std::string>().empty()) {
      return QString::fromStdString(it->get<std::string>());
    }
  }
  for (const char* p : {"oura", "polar", "garmin"}) {
    const std::string prefix = std::string(p) + ".";
    for (auto it = row.begin(); it != row.end(); ++it) {
      if (it.key().rfind(prefix, 0) == 0) return QString::fromLatin1(p);
    }
  }
  if (auto it = row.find("integration"); it != row.end() && it->is_string()) {
    return QString::fromStdString(it->get<std::string>());
  }
  return QStringLiteral("unknown");
}

struct PhaseLook {
  SleepPhase phase;
  quint32 color;
  const char* label;
};

const PhaseLook& lookOf(SleepPhase phase) {
  static const PhaseLook looks[] = {{SleepPhase::rem, 0xFF7C3AED, "REM Sleep"},
                                    {SleepPhase::deep, 0xFF1E40AF, "Deep Sleep"},
                                    {SleepPhase::light, 0xFF10B981, "Light Sleep"},
                                    {SleepPhase::awake, 0xFFEF4444, "Awake"}};
  for (const auto& l : looks) {
    if (l.phase == phase) return l;
  }
  // A phase without an entry is drawn with the "Awake" look, so the returned reference is valid
  // for any phase.
  return looks[3];
}

// None means that no phase is filtered out, not that nothing is shown.
std::optional<SleepPhase> phaseFilterOf(ui::ClockGraphViewMode mode) {
  switch (mode) {
    case ui::ClockGraphViewMode::deepSleep:
      return SleepPhase::deep;
    case ui::ClockGraphViewMode::remSleep:
      return SleepPhase::rem;
    case ui::ClockGraphViewMode::lightSleep:
      return SleepPhase::light;
    case ui::ClockGraphViewMode::sleepDisruptions:
      return SleepPhase::awake;
    default:
      return std::nullopt;
  }
}

// The hours are whole ones, so 23:00 to 06:30 counts as 7 and wraps, while 20:00 to 08:00 counts
// as 12 and does not.
ui::ClockGraphRange rangeOf(SleepPhase phase, const QDateTime& start, const QDateTime& end) {
  ui::ClockGraphRange r;
  r.time = start;
  r.endTime = end;
  // Crossing midnight, but not a span so long that it reads as another night.
  r.wrapsAround = end.date().day() != start.date().day() && start.secsTo(end) / 3600 <= 11;
  r.color = lookOf(phase).color;
  r.label = QString::fromLatin1(lookOf(phase).label);
  return r;
}

}  // namespace

ClockGraphSleep clockGraphSleepFromRow(const Json& row) {
  ClockGraphSleep sleep;
  if (!row.is_object()) throw std::runtime_error("a sleep row must be a map");
  const QString provider = providerOf(row);
  bool prefixed = false;
  const std::string providerDot = provider.toStdString() + ".";
  // The provider's prefix is used only if some key really carries it. A row with "integration" set
  // to "polar" but the key "sleep.start_time" is read with the bare "sleep." prefix.
  for (auto it = row.begin(); it != row.end(); ++it) prefixed = prefixed || it.key().rfind(providerDot, 0) == 0;
  const std::string prefix = prefixed ? providerDot + "sleep." : std::string("sleep.");
  if (auto it = row.find(prefix + "start_time"); it != row.end()) sleep.start = dateOf(*it);
  if (auto it = row.find(prefix + "end_time"); it != row.end()) sleep.end = dateOf(*it);
  return sleep;
}

std::vector<ui::ClockGraphData> clockGraphItemsFromSleep(const ClockGraphSleep& sleep, ui::ClockGraphViewMode mode) {
  std::vector<ui::ClockGraphData> out;
  const auto startPoint = [&] {
    if (sleep.start) out.push_back(ui::ClockGraphPoint{*sleep.start, 0xFF2196F3, QStringLiteral("Start")});
  };
  const auto endPoint = [&] {
    if (sleep.end) out.push_back(ui::ClockGraphPoint{*sleep.end, 0xFFFF9800, QStringLiteral("End")});
  };
  switch (mode) {
    case ui::ClockGraphViewMode::sleepStartTime:
      startPoint();
      return out;
    case ui::ClockGraphViewMode::sleepEndTime:
      endPoint();
      return out;
    case ui::ClockGraphViewMode::sleepStartAndEnd:
      startPoint();
      endPoint();
      return out;
    default:
      break;
  }
  // Deep at 01:00 and 01:05, then REM at 01:10, gives a deep range 01:00-01:10 and a REM range
  // 01:10-01:15. In the deep view only the first remains.
  const auto only = phaseFilterOf(mode);
  std::optional<std::pair<SleepPhase, QDateTime>> run;
  QDateTime last;
  for (const auto& [at, phase] : sleep.hypnogram) {  // the map keeps them in time order
    last = at;
    if (run && run->first == phase) continue;
    if (run) out.push_back(rangeOf(run->first, run->second, at));
    // Cleared even when the new phase is filtered out; otherwise the finished run would be added
    // again at the next change.
    run.reset();
    if (!only || phase == *only) run = std::make_pair(phase, at);
  }
  // The last sample has no successor to end it, so its run is closed 300 seconds after it. An
  // empty hypnogram leaves no run and gives no range.
  if (run) out.push_back(rangeOf(run->first, run->second, last.addSecs(300)));
  return out;
}

}  // namespace vadavuv::ui::components
