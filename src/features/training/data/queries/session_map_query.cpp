/*
 * Loads one session, turns it into a Json map and passes that map through the session scripts,
 * each receiving what the one before left. Errors a script reports are stored under a key with its
 * name and the chain goes on; an exception ends the chain and is stored under a general key.
 * Either way the caller gets the map as far as it came.
 */
#include "features/training/data/queries/session_map_query.h"

#include "features/training/data/queries/session_queries.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/data/queries/session_script_source.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::training {

namespace {

QString describe(const SessionScript& script, const QString& sessionId) {
  return QLatin1Char('"') + script.name + QStringLiteral("\" (id: ") + script.id + QStringLiteral(") to session ") +
         sessionId;
}

const char* jsonTypeName(const Json& v) { return v.type_name(); }

}  // namespace

std::function<std::optional<Json>(const QString&)> getTrainingSessionByIdAsMap(db::Database& database, const TrainingServices& services,
                                                                               AbstractSessionScriptSource& scripts) {
  // `database` and `scripts` are held by reference and must outlive the returned function;
  // `services` is copied. Nothing is read until the function is called.
  return [&database, services, &scripts](const QString& id) -> std::optional<Json> {
    const auto session = getTrainingSessionById(database, services, id)();
    if (!session) {
      getLogger().info(QStringLiteral("Training session with id ") + id + QStringLiteral(" not found."));
      return std::nullopt;
    }
    // The stored units whatever the athlete's: a script's figures mean the same for everyone.
    Json map = session->toMapDomainPrefixed();
    try {
      // Listed inside the try, so that a failure here still returns the plain session map, with
      // the general error key.
      const auto list = scripts.sessionScripts();
      if (!list.empty()) {
        getLogger().debug(QStringLiteral("Found %1 session scripts to apply for session %2.").arg(list.size()).arg(id));
      }
      for (const SessionScript& script : list) {
        getLogger().debug(QStringLiteral("Applying script ") + describe(script, id) + QLatin1Char('.'));
        SessionScriptResult result = scripts.evaluateSingle(script, map);
        if (!result.errors.isEmpty()) {
          getLogger().error(QStringLiteral("Errors applying script ") + describe(script, id) + QStringLiteral(": ") +
                            result.errors.join(QStringLiteral(", ")));
        }
        // Only an object may replace the map: after an array or null the next script gets the map
        // as it stood before this one.
        if (result.value.is_object()) {
          map = std::move(result.value);
        } else {
          getLogger().warning(QStringLiteral("Script \"") + script.name + QStringLiteral("\" (id: ") + script.id +
                              QStringLiteral(") did not return a Map as expected. Actual type: ") +
                              QString::fromLatin1(jsonTypeName(result.value)));
        }
        // Added after the replacement, or the script's returned map would drop it. Scripts of the
        // same name share one key, the later errors replacing the earlier.
        if (!result.errors.isEmpty()) {
          Json errors = Json::array();
          for (const QString& e : result.errors) errors.push_back(e.toStdString());
          map["_script_processing_errors_" + script.name.toStdString()] = std::move(errors);
        }
      }
    } catch (const std::exception& e) {
      const QString what = QString::fromUtf8(e.what());
      getLogger().error(QStringLiteral("Error applying custom scripts to session ") + id + QStringLiteral(": ") + what +
                            QStringLiteral("\nStacktrace: "),
                        what);
      map["_script_processing_error_general"] = what.toStdString();
    }
    return map;
  };
}

}  // namespace vadavuv::training
