#pragma once

#include "features/training/data/queries/session_script_source.h"
#include "features/training/screens/components/graph/multi_session_graph_types.h"
#include "utils/json.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::training {

// The user's session scripts as further variables of the comparison chart, and their outputs per
// script and session. Scripts run on the worker pool (one may run up to its time-out);
// `onResult` runs on the main thread as each output comes in, unless this is gone by then.
class MultiSessionScriptRuns {
 public:
  MultiSessionScriptRuns(std::shared_ptr<AbstractSessionScriptSource> source, std::function<void()> onResult);

  // Reads the scripts (none without a source) and forgets every output.
  void load();
  bool isLoaded() const { return loaded_; }
  const std::vector<SessionScript>& scripts() const { return scripts_; }
  bool isScriptVariable(const QString& variable) const;
  // Whether an output is still being computed.
  bool hasRunsPending() const { return !pending_.isEmpty(); }

  // The points of a script's output for one session, sorted by x. Until the output is in, none,
  // and its run is started.
  std::vector<MultiSessionPoint> points(const Json& map, const QString& variable, const QString& sessionId,
                                        TrainingGraphXAxisDisplayMode mode, const std::optional<DateTime>& earliest);

 private:
  void start(const SessionScript& script, const Json& map, const QString& cacheKey);

  std::shared_ptr<AbstractSessionScriptSource> source_;
  std::function<void()> onResult_;
  std::vector<SessionScript> scripts_;
  bool loaded_ = false;
  // Outputs per script name and session id.
  QHash<QString, SessionScriptResult> results_;
  QSet<QString> pending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vadavuv::training
