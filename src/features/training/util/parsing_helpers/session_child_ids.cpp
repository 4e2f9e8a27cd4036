/*
 * Prefixes sub-session and lap ids with their session's id and points the children back at their
 * parents.
 */
#include "features/training/util/parsing_helpers/session_child_ids.h"

#include "features/training/model/session_model.h"

namespace vadavuv::training {

void scopeChildIdsToSession(TrainingSession& session) {
  const QString prefix = session.id + QLatin1Char('_');
  auto scoped = [&](const QString& id) { return id.startsWith(prefix) ? id : prefix + id; };
  for (auto& sub : session.sessions) {
    // Must precede the lap loop, which copies this id. In session "a", "7" becomes "a_7"; a second
    // run changes nothing.
    sub.id = scoped(sub.id);
    sub.sessionId = session.id;
    for (auto& lap : sub.laps) {
      lap.id = scoped(lap.id);
      lap.sessionId = session.id;
      lap.subSessionId = sub.id;
    }
  }
}

}  // namespace vadavuv::training
