/*
 * Declares the handlers of the local HTTP API, which return an ApiResponse on success and report
 * failure by throwing ApiException, together with the date text they share.
 */
#pragma once

#include "local_http_api/api_message.h"
#include "local_http_api/local_http_api_services.h"

namespace vadavuv::local_http_api {

ApiResponse handleQuery(const ApiRequest& request, const LocalHttpApiServices& services);
// Needs no services: the answer comes from the built-in metric list.
ApiResponse handleMetrics(const QString& integration);
ApiResponse handleSportTypes(const LocalHttpApiServices& services);
ApiResponse handleListSessions(const LocalHttpApiServices& services);
ApiResponse handleListTemplates(const LocalHttpApiServices& services);
ApiResponse handleScheduleSession(const ApiRequest& request, const LocalHttpApiServices& services);
ApiResponse handleCreateTemplate(const ApiRequest& request, const LocalHttpApiServices& services);

// ISO 8601 of a date-time: local without a zone designator, UTC ending in "Z".
QString isoText(const QDateTime& at);

}  // namespace vadavuv::local_http_api
