#pragma once

#include "utils/json.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the session map loader needs of the user scripts: the session scripts in the
// repository's order and a way to run one over a map. The scripting layer implements it.
namespace vadavuv::training {

struct SessionScript {
  QString id;
  QString name;
};

struct SessionScriptResult {
  Json value;          // the map the script returned (anything else is kept out)
  QStringList errors;  // error texts the script reported
};

class AbstractSessionScriptSource {
 public:
  virtual ~AbstractSessionScriptSource() = default;
  // Scripts of the session type only, in the repository's order.
  virtual std::vector<SessionScript> sessionScripts() = 0;
  virtual SessionScriptResult evaluateSingle(const SessionScript& script, const Json& sessionMap) = 0;
};

}  // namespace vadavuv::training
