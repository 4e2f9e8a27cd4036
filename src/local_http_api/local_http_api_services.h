#pragma once

#include "core/vadavuv_metric_query.h"
#include "utils/date_time_range.h"
#include "utils/json.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace vadavuv::planning {
class AbstractTrainingSessionTemplateRepository;
class AbstractPlannedTrainingSessionRepository;
class SaveTrainingSessionTemplateUseCase;
class SavePlannedTrainingSessionUseCase;
}

namespace vadavuv::local_http_api {

class ApiRequestLog;

// What the routes read and write; the application fills it. The query, integrations and sport
// types are called from worker threads; the planning pieces only from the thread of the server.
struct LocalHttpApiServices {
  std::function<core::MetricQueryResult(const QStringList&, const DateTimeRange&, const core::MetricQueryOptions&)> query;
  std::function<QStringList()> integrationsWithData;
  // Integration name -> sorted distinct sport types of its sessions.
  std::function<Json()> sportTypes;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
  std::shared_ptr<planning::SaveTrainingSessionTemplateUseCase> saveTemplate;
  std::shared_ptr<planning::SavePlannedTrainingSessionUseCase> savePlannedSession;
  // Where each answered request leaves its line; none: nowhere.
  std::shared_ptr<ApiRequestLog> requestLog;
};

}  // namespace vadavuv::local_http_api
