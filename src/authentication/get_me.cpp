/*
 * Reads the signed-in user's profile with blocking requests and folds client errors and unreadable
 * bodies into a ProfileProblem, so callers check a value instead of catching.
 */
#include "authentication/get_me.h"

#include "http/backend_client.h"
#include "http/http_client_error.h"

namespace vadavuv::authentication {
namespace {

ProfileRead readProfileAnswer(const http::HttpResponse& answer) {
  const std::optional<Json> body = answer.jsonBody();
  if (!body) return {std::nullopt, ProfileProblem::unreadable};
  try {
    return {VadavuvUserInfo::fromApiMap(*body), ProfileProblem::none};
  } catch (const std::exception&) {
    return {std::nullopt, ProfileProblem::unreadable};
  }
}

}  // namespace

ProfileRead getMe(const http::BackendClient& client, std::shared_ptr<http::CancelToken> cancel) {
  http::HttpRequest me = http::HttpRequest::get(QStringLiteral("/api/users/me"));
  me.cancel = cancel;
  try {
    http::HttpResponse answer = client.send(me);
    if (answer.status == 404) {
      http::HttpRequest create;
      create.method = "POST";
      create.path = QStringLiteral("/api/user");
      create.cancel = cancel;
      // The answer to the create is not examined; the read after it decides. So 404, POST, profile
      // gives the profile, while 404, POST, 404 gives notCreated. A client error thrown by any of
      // the three requests lands in the catch below.
      client.send(create);
      answer = client.send(me);
      if (answer.status == 404) return {std::nullopt, ProfileProblem::notCreated};
    }
    return readProfileAnswer(answer);
  } catch (const http::HttpClientError& e) {
    return {std::nullopt, e.isUnreachable() ? ProfileProblem::unreachable : ProfileProblem::unreadable};
  }
}

}  // namespace vadavuv::authentication
