#pragma once

#include "utils/json.h"

#include <QObject>
#include <QString>

#include <vector>

namespace vadavuv::training {

// A user script as the comparison chart sees it: its name (also its output key) and whether it
// runs on one session.
struct SessionScriptInfo {
  enum class Type { session, date };
  QString name;
  Type type = Type::session;
};

// The user-script store and evaluator the comparison chart draws script variables from. The
// scripting subsystem implements it; without one the chart offers the standard variables only.
class SessionScriptSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // All scripts; throws std::exception on a failed load.
  virtual std::vector<SessionScriptInfo> getScripts() = 0;
  // Runs the script on one session map under the script's own time-out; the list of augmented
  // maps (one per input), or a non-list on failure.
  virtual Json evaluate(const SessionScriptInfo& script, const Json& sessionMap) = 0;

 Q_SIGNALS:
  // The full list after every change.
  void scriptsChanged(const std::vector<vadavuv::training::SessionScriptInfo>& scripts);
  void scriptsError(const QString& error);
};

}  // namespace vadavuv::training
