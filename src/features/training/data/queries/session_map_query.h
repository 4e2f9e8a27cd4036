#pragma once

#include "features/training/data/training_services.h"
#include "utils/json.h"

#include <QString>

#include <functional>
#include <optional>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

class AbstractSessionScriptSource;

// One session as its domain-prefixed map after every session script has run over it in turn;
// none when no session has the id. A script never fails the load: its errors are logged and
// kept in the map ("_script_processing_errors_" + name, or "_script_processing_error_general").
// The map is in the athlete's unit: for miles its distances, speeds and paces are converted when
// the map is built (the loaded session keeps the stored units).
std::function<std::optional<Json>(const QString& sessionId)> getTrainingSessionByIdAsMap(
    db::Database& database, const TrainingServices& services, AbstractSessionScriptSource& scripts);

}  // namespace vadavuv::training
