#pragma once

#include <QString>

#include <optional>

namespace vadavuv::http {

enum class TokenRefreshOutcome {
  refreshed,    // a new access token is current
  refused,      // the sign-in service refused the refresh: the session has ended
  unreachable,  // no answer, or the service failed (5xx): the session stays
};

// The signed-in session as the backend client needs it; the authentication repository
// implements it. Both calls may come from any thread.
class SessionTokenSource {
 public:
  virtual ~SessionTokenSource() = default;
  // Nothing while signed out.
  virtual std::optional<QString> currentAccessToken() = 0;
  // Blocking. The client never runs two at once and shares the outcome among the requests
  // that waited for it.
  virtual TokenRefreshOutcome refreshAccessToken() = 0;
};

}  // namespace vadavuv::http
