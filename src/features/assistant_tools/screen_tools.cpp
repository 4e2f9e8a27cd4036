/*
 * Three assistant tools that open a page of the application: a training session, a sleep session
 * or a day's activity. The two session tools split their work: a worker step checks the arguments
 * and does the lookup, then returns either a finished reply or a step for the user-interface
 * thread that opens the page. The activity tool needs no lookup and does everything in one
 * synchronous call. Bad input is answered with success false, an error and a message, and
 * exceptions are turned into the same shape.
 */
#include "features/assistant_tools/assistant_tools.h"

#include "data/table/database.h"
#include "features/assistant_tools/tool_date_time.h"
#include "features/assistant_tools/tool_support.h"
#include "features/assistant_tools/worker_tool.h"
#include "features/training/data/queries/session_queries.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::assistant_tools {

namespace {

// Throws rather than returning null, so that a missing window reaches the assistant as a failed
// reply. The caller gets its own shared_ptr, which keeps the screens alive while it uses them.
std::shared_ptr<AssistantScreens> requireScreens(const AssistantToolServices& services) {
  auto screens = services.screens;
  if (!screens) throw std::runtime_error("No window is open to show it in");
  return screens;
}

bool storedSession(const AssistantToolServices& services, const QString& id) {
  const auto& database = services.database;
  // Without the store nothing tells an id that exists from one that does not.
  if (!database) throw std::runtime_error("The database is not available");
  return training::isTrainingSessionStored(*database, id);
}

}  // namespace

namespace {

// Serves both halves of its tool, the worker's catch and the step on the user-interface thread, so
// an exception in either gives the same reply.
Json openTrainingFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Error in open training session tool"), errorText(e));
  return Json{{"success", false}, {"error", s(errorText(e))}, {"message", "Failed to open training session due to an internal error"}};
}

Json openSleepFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Error in open sleep session tool"), errorText(e));
  return Json{{"success", false}, {"error", s(errorText(e))}, {"message", "Failed to open sleep session due to an internal error"}};
}

}  // namespace

// The store is asked on the worker; the pages open on the user-interface thread.
assistant::AsyncAgentTool openTrainingSessionTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    getLogger().debug(QStringLiteral("Executing open training session tool with args: ") + QString::fromStdString(arguments.dump()));
    try {
      const auto id = optionalText(arguments, "sessionId");
      if (!id || id->isEmpty())
        return Json{{"success", false}, {"error", "Missing sessionId parameter"}, {"message", "sessionId parameter is required"}};
      const QString title = QStringLiteral("Training Session");
      // A stored id opens by id (some ids are all digits and would read as a compact date);
      // otherwise a date-time names the sessions that started within a minute of it.
      std::vector<QString> opened{*id};
      if (!storedSession(worker, *id)) {
        const auto moment = readToolDateTime(*id);
        if (!moment)
          return Json{{"success", false}, {"error", "No training session with that id"}, {"message", "No training session with that id"}};
        (void)requireScreens(worker);
        // The window was tested just above so that the query is not made for nothing; the step
        // below asks again, because the window may close before it runs.
        if (!worker.sessionsStartingBetween) throw std::runtime_error("Training sessions are not available");
        // For 10:00:00 this asks for starts from 09:59:00 to 10:01:00. Each session found gets its
        // own page.
        opened = worker.sessionsStartingBetween(moment->moment.plusSeconds(-60), moment->moment.plusSeconds(60));
      }
      // The failure function is handed over because the try around this return has been left by
      // the time the step runs. The step holds worker by reference, so the services must outlive
      // it.
      return thenOnUiThread(guarded(
          [&worker, opened, title]() -> Json {
            auto screens = requireScreens(worker);
            for (const QString& found : opened) screens->openTrainingSession(found, title);
            return Json{{"success", true}, {"message", "Training session opened successfully"}};
          },
          openTrainingFailure));
    } catch (const std::exception& e) {
      return openTrainingFailure(e);
    }
  });
}

assistant::AsyncAgentTool openSleepSessionTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    getLogger().debug(QStringLiteral("Executing open sleep session tool with args: ") + QString::fromStdString(arguments.dump()));
    try {
      const QString sessionId = optionalText(arguments, "sessionId").value_or(QString());
      const QString date = optionalText(arguments, "date").value_or(QString());
      const auto integration = optionalText(arguments, "integration");
      if (sessionId.isEmpty() && date.isEmpty())
        return Json{{"success", false}, {"error", "Missing both sessionId and date parameters"}, {"message", "Either sessionId or date must be provided"}};
      QString sleepId;
      // A given sessionId wins over the date and is not looked up here; the date then only affects
      // the title.
      if (!sessionId.isEmpty()) {
        sleepId = sessionId;
        getLogger().debug(QStringLiteral("Using provided sessionId: ") + sleepId);
      } else {
        getLogger().debug(QStringLiteral("Fetching sleep sessions for date: ") + date);
        std::vector<QString> found;
        // Tells a day that could not be read from a day without sleep. It stays false for a bad
        // date, for a lookup that is not set and for one that throws; true with an empty list
        // means no data.
        bool readable = false;
        if (const auto day = readToolDay(date); day && worker.sleepsOfDay) {
          try {
            found = worker.sleepsOfDay(*day, integration);
            readable = true;
          } catch (const std::exception& e) {
            // Caught here and not by the outer handler, so the reply names the date and the
            // expected format instead of an internal error.
            getLogger().error(QStringLiteral("Error parsing date or fetching sleep data"), errorText(e));
          }
        }
        if (!readable)
          return Json{{"success", false},
                      {"error", "Invalid date format or fetch error"},
                      {"message", s(QStringLiteral("Could not parse date \"%1\" or fetch sleep data. Use YYYY-MM-DD format.").arg(date))}};
        if (found.empty())
          return Json{{"success", false}, {"error", "No sleep session found"}, {"message", s(QStringLiteral("No sleep data available for the date: ") + date)}};
        // With several sleeps on the day, the first of the list is opened.
        sleepId = found.front();
        getLogger().debug(QStringLiteral("Using session ID from fetched data: ") + sleepId);
      }
      // Only an empty id from the day's list can lead here, as an empty sessionId has taken the
      // date branch.
      if (sleepId.isEmpty())
        return Json{{"success", false}, {"error", "Invalid parameters"}, {"message", "Could not determine session ID from parameters"}};
      QString title = QStringLiteral("Sleep Session");
      if (!date.isEmpty()) {
        // An unreadable date is no failure at this point: it can only accompany a given sessionId,
        // so the page opens with the plain title.
        if (const auto day = readToolDay(date)) title = QStringLiteral("Sleep ") + titleDate(*day);
        else getLogger().debug(QStringLiteral("Could not parse date for title: ") + date);
      }
      return thenOnUiThread(guarded(
          [&worker, sleepId, integration, title]() -> Json {
            getLogger().debug(QStringLiteral("Opening sleep session with ID: %1, title: %2").arg(sleepId, title));
            requireScreens(worker)->openSleep(sleepId, integration, title);
            getLogger().debug(QStringLiteral("Successfully opened sleep session"));
            return Json{{"success", true}, {"message", "Sleep session opened successfully"}};
          },
          openSleepFailure));
    } catch (const std::exception& e) {
      return openSleepFailure(e);
    }
  });
}

assistant::AgentTool openDailyActivityTool(std::shared_ptr<AssistantToolServices> services) {
  // Runs wholly on the calling thread, so it has to be called where pages may be opened. Capturing
  // services by value shares its ownership for as long as the tool exists.
  return [services](const Json& arguments) -> Json {
    getLogger().debug(QStringLiteral("Executing open daily activity tool with args: ") + QString::fromStdString(arguments.dump()));
    try {
      const auto date = optionalText(arguments, "date");
      const auto integration = optionalText(arguments, "integration");
      if (!date || date->isEmpty())
        return Json{{"success", false}, {"error", "Missing date parameter"}, {"message", "Date parameter is required"}};
      const auto day = readToolDay(*date);
      if (!day) {
        getLogger().error(QStringLiteral("Error parsing date"), *date);
        return Json{{"success", false},
                    {"error", "Invalid date format"},
                    {"message", s(QStringLiteral("Could not parse date \"%1\". Use YYYY-MM-DD format.").arg(*date))}};
      }
      getLogger().debug(QStringLiteral("Parsed date: ") + day->toString(Qt::ISODate));
      const QString title = QStringLiteral("Activity ") + titleDate(*day);
      getLogger().debug(QStringLiteral("Opening activity details for date: %1, title: %2").arg(day->toString(Qt::ISODate), title));
      // The window is asked for last, so a bad date is reported as such even when no window is
      // open.
      requireScreens(*services)->openDailyActivity(*day, integration, title);
      getLogger().debug(QStringLiteral("Successfully opened activity details"));
      return Json{{"success", true}, {"message", "Activity details opened successfully"}};
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error in open daily activity tool"), errorText(e));
      return Json{{"success", false}, {"error", s(errorText(e))}, {"message", "Failed to open activity details due to an internal error"}};
    }
  };
}

}  // namespace vadavuv::assistant_tools
