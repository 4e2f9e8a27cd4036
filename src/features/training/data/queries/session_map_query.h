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
// The map keeps the stored units (metres, km/h, min/km) whatever the athlete's unit.
std::function<std::optional<Json>(const QString& sessionId)> getTrainingSessionByIdAsMap(
    db::Database& database, const TrainingServices& services, AbstractSessionScriptSource& scripts);

}  // namespace vadavuv::training
