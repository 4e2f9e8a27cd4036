/*
 * Runs the user's session scripts on worker threads and turns their cached outputs into chart
 * points. points() looks up the output of one script for one session; on a miss it has start()
 * queue a run and returns nothing. The worker posts the result back to the application object's
 * thread, where it is cached and onResult_ fires, so that a further points() call finds it. The
 * worker reads only its captured copies and leaves the members to the posted step. Scripts are
 * known only after load().
 */
#include "features/training/screens/components/graph/multi_session_script_runs.h"

#include "features/training/screens/components/graph/multi_session_graph_data.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>
#include <exception>

namespace vadavuv::training {
namespace ms = multi_session;

namespace {

QString jsonType(const Json& v) { return QString::fromLatin1(v.type_name()); }
QString jsonText(const Json& v) { return QString::fromStdString(v.dump()); }

}  // namespace

MultiSessionScriptRuns::MultiSessionScriptRuns(std::shared_ptr<AbstractSessionScriptSource> source,
                                               std::function<void()> onResult)
    : source_(std::move(source)), onResult_(std::move(onResult)) {}

// Counts as loaded even without a source or when reading fails; the script list is then empty.
// Clearing pending_ matters as much as clearing results_: a run that comes back and no longer
// finds its key there drops its output.
void MultiSessionScriptRuns::load() {
  loaded_ = true;
  scripts_.clear();
  results_.clear();
  pending_.clear();
  if (!source_) return;
  try {
    scripts_ = source_->sessionScripts();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading initial custom scripts: ") + QString::fromUtf8(e.what()));
    scripts_.clear();
  }
}

bool MultiSessionScriptRuns::isScriptVariable(const QString& variable) const {
  return std::any_of(scripts_.begin(), scripts_.end(), [&](const SessionScript& s) { return s.name == variable; });
}

// Lets one run per key be under way at a time, since points() may be asked many times before the
// output is in.
void MultiSessionScriptRuns::start(const SessionScript& script, const Json& map, const QString& cacheKey) {
  if (pending_.contains(cacheKey)) return;
  pending_.insert(cacheKey);
  // alive_ dies with this object, so a failed lock() tells the posted step that `this` is gone.
  // The source is captured as a shared_ptr and so lives through the run by itself.
  std::weak_ptr<bool> alive = alive_;
  workPool()->start([this, alive, source = source_, script, map, cacheKey] {
    SessionScriptResult result;
    try {
      result = source->evaluateSingle(script, map);
    } catch (const std::exception& e) {
      // A run that throws is cached with its error text like any other, so it is not repeated at
      // each points() call but only after load().
      result.errors << QString::fromUtf8(e.what());
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, cacheKey, result = std::move(result)]() mutable {
          // The alive check comes first, because pending_ belongs to the object that may be gone.
          // remove() is false when load() has dropped the key in the meantime.
          if (!alive.lock() || !pending_.remove(cacheKey)) return;
          results_.insert(cacheKey, std::move(result));
          onResult_();
        },
        Qt::QueuedConnection);
  });
}

std::vector<MultiSessionPoint> MultiSessionScriptRuns::points(const Json& map, const QString& variable,
                                                             const QString& sessionId, TrainingGraphXAxisDisplayMode mode,
                                                             const std::optional<DateTime>& earliestTime) {
  std::vector<MultiSessionPoint> points;
  auto script = std::find_if(scripts_.begin(), scripts_.end(),
                             [&](const SessionScript& s) { return s.name == variable; });
  if (script == scripts_.end() || !source_) {
    getLogger().error(QStringLiteral("Custom script '%1' not found.").arg(variable));
    return points;
  }
  const QString name = script->name;
  const bool hasEarliest = earliestTime.has_value();
  const DateTime earliest = hasEarliest ? *earliestTime : DateTime();
  // Only time from start needs the earliest time; time of day goes on with a default DateTime in
  // its place.
  if (mode == TrainingGraphXAxisDisplayMode::timeFromStart && !hasEarliest) return points;
  const QString prefix = QStringLiteral("Custom script '%1' for session '%2' ").arg(name, sessionId);
  try {
    // The separator keeps the two parts apart: without it, script "a" with session "bc" and script
    // "ab" with session "c" would share a key. The x mode is no part of the key, as x is worked
    // out anew from the cached output at each call.
    const QString cacheKey = name + QChar(0x1f) + sessionId;
    const auto cached = results_.constFind(cacheKey);
    if (cached == results_.constEnd()) {
      start(*script, map, cacheKey);
      return points;
    }
    const SessionScriptResult& result = cached.value();
    if (!result.value.is_object()) {
      getLogger().error(QStringLiteral("Custom script '%1' evaluation for session '%2' returned empty list or "
                                       "evaluation error.")
                            .arg(name, sessionId),
                        result.errors.join(QStringLiteral("; ")));
      return points;
    }
    // The script's own map merged over the session's, as the evaluator's augmented copy.
    Json augmented = map;
    for (auto it = result.value.begin(); it != result.value.end(); ++it) augmented[it.key()] = it.value();
    // The list must stand under the script's own name. Where both maps hold that key, the script's
    // entry wins over the session's.
    const std::string key = name.toStdString();
    const Json output = augmented.is_object() && augmented.contains(key) ? augmented.at(key) : Json();
    if (!output.is_array()) {
      getLogger().error(prefix + QStringLiteral("output key '%1' was not a List. Actual type: %2, Value: %3. Full "
                                                "augmented map: %4")
                                     .arg(name, jsonType(output), jsonText(output), jsonText(augmented)));
      return points;
    }
    for (const Json& item : output) {
      if (!item.is_object()) {
        getLogger().warning(prefix + QStringLiteral("output item is not a Map: %1, type: %2")
                                         .arg(jsonText(item), jsonType(item)));
        continue;
      }
      // A missing key and an explicit null are treated alike: the item is skipped and the rest
      // goes on.
      const Json time = item.value("time", Json());
      const Json value = item.value("value", Json());
      if (time.is_null() || value.is_null()) {
        getLogger().warning(prefix + QStringLiteral("output item has null time or value: ") + jsonText(item));
        continue;
      }
      qint64 ms = 0;
      // Time is whole milliseconds, as an integer or as text: " 1500 " gives 1500, while "1.5" is
      // logged and skipped. A floating-point number counts as an unhandled type.
      if (time.is_number_integer()) {
        ms = time.get<qint64>();
      } else if (time.is_string()) {
        bool ok = false;
        ms = QString::fromStdString(time.get<std::string>()).trimmed().toLongLong(&ok);
        if (!ok) {
          getLogger().error(QStringLiteral("Error parsing timestamp from custom script '%1' for session '%2': %3. "
                                           "Error: not an integer")
                                .arg(name, sessionId, jsonText(time)));
          continue;
        }
      } else {
        getLogger().warning(prefix + QStringLiteral("output item has unhandled time type: %1 for value '%2'")
                                         .arg(jsonType(time), jsonText(time)));
        continue;
      }
      const auto t = DateTime::tryFromMilliseconds(ms, false);
      // Drops the item without a log line when the milliseconds yield no time or the value is not
      // a number.
      if (!t || !value.is_number()) continue;
      points.push_back(
          MultiSessionPoint{ms::xValueOf(*t, mode, earliest), value.get<double>(), *t,
                            sessionId});
    }
  } catch (const std::exception& e) {
    // Points gathered before the exception are kept, sorted and returned.
    getLogger().error(QStringLiteral("Error evaluating custom script '%1' for session '%2': %3")
                          .arg(name, sessionId, QString::fromUtf8(e.what())));
  }
  // Stable, so that points with equal x stay in the order the script gave them.
  std::stable_sort(points.begin(), points.end(),
                   [](const MultiSessionPoint& a, const MultiSessionPoint& b) { return a.x < b.x; });
  return points;
}

}  // namespace vadavuv::training
