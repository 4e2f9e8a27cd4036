/*
 * Adapts the process's backend client to the small JSON interface the course export depends on. It
 * copies the call into an HTTP request and hands back just status and body, so callers need no
 * HTTP types.
 */
#include "features/routes/export/garmin/backend_json_client.h"

#include "http/backend_client.h"
#include "http/http_client_error.h"

namespace vadavuv::routes {

HttpBackendJsonClient::HttpBackendJsonClient(std::shared_ptr<http::BackendClient> client) : client_(std::move(client)) {}

BackendResponse HttpBackendJsonClient::send(const QByteArray& method, const QString& path, const QByteArray& body,
                                            const BackendHeaders& headers) {
  http::HttpRequest request;
  request.method = method;
  request.path = path;
  request.body = body;
  request.headers = headers;
  try {
    // The client is dereferenced without a test, so it must not be null.
    const http::HttpResponse answer = client_->send(request);
    return BackendResponse{answer.status, answer.body};
  } catch (const http::HttpClientError& e) {
    throw BackendRequestError(e.what());
  }
}

}  // namespace vadavuv::routes
