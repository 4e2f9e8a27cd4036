#pragma once

#include "utils/date_time.h"
#include "utils/json.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
struct TrainingSessionTemplate;
}  // namespace vadavuv::planning
namespace vadavuv::core {
class VadavuvMetricQuery;
class QueryableMetricsProvider;
}  // namespace vadavuv::core

namespace vadavuv::wellness {
class ReadinessDataSource;
}

namespace vadavuv::assistant_tools {

// What the tools show on screen, filled by the application (the window and its pages live
// above this library). Each throws std::runtime_error when there is no window to show in.
class AssistantScreens {
 public:
  virtual ~AssistantScreens() = default;
  // A detail window on the desktop, a pushed page on a phone.
  virtual void openTrainingSession(const QString& sessionId, const QString& title) = 0;
  virtual void openSleep(const QString& sleepId, const std::optional<QString>& integration, const QString& title) = 0;
  virtual void openDailyActivity(const QDate& day, const std::optional<QString>& integration, const QString& title) = 0;
};

// A template the assistant wrote for the open template editors (nothing is stored).
using TemplatePreviewSink = std::function<void(const planning::TrainingSessionTemplate&)>;

// The services the tools reach; a missing one is an error of the call that needs it. Every
// member may be empty. The tools call them on the user-interface thread, except
// the store reads, which run on a worker with the services `forWorker` gives.
struct AssistantToolServices {
  std::shared_ptr<db::Database> database;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
  std::shared_ptr<core::VadavuvMetricQuery> metricQuery;
  // An object of the user-interface thread: a worker's services have none.
  std::shared_ptr<core::QueryableMetricsProvider> metricsProvider;
  std::shared_ptr<AssistantScreens> screens;
  TemplatePreviewSink templatePreview;
  // One training session's map (sample series included); none when no session has the id.
  std::function<std::optional<Json>(const QString& sessionId)> sessionMap;
  // Ids of the sessions that started from `from` to `to`, both included.
  std::function<std::vector<QString>(const DateTime& from, const DateTime& to)> sessionsStartingBetween;
  std::shared_ptr<const wellness::ReadinessDataSource> readiness;
  // Today's sleeps of one integration (none: all), latest end first: their ids.
  std::function<std::vector<QString>(const QDate& day, const std::optional<QString>& integration)> sleepsOfDay;
  // The dashboard tool of the home page (it lives above this library).
  std::function<Json(const Json& arguments)> dashboardWidget;
  // Which of the names the stores can answer, safe on a worker; none: the catalogue provider
  // loads itself on the user-interface thread.
  std::function<QHash<QString, bool>(const QStringList& names)> metricAvailability;
  // What a worker uses: these services without the user-interface thread's objects, each read
  // safe to call on the worker; built once by the application. None: these services themselves
  // are safe on any thread.
  std::shared_ptr<const AssistantToolServices> worker;

  std::function<QString()> newId;
  std::function<DateTime()> now;

  QString uuid() const;
  DateTime currentTime() const;
  db::Database& requireDatabase() const;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> requireTemplates() const;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> requirePlannedSessions() const;
  // What a worker uses (see `worker`).
  static std::shared_ptr<const AssistantToolServices> forWorker(const std::shared_ptr<AssistantToolServices>& services);
};

}  // namespace vadavuv::assistant_tools
