#pragma once

#include <memory>
#include <optional>

#include "authentication/vadavuv_user.h"

namespace vadavuv::http {
class BackendClient;
class CancelToken;
}

namespace vadavuv::authentication {

// Why the profile is missing.
enum class ProfileProblem {
  none,
  unreachable,  // no answer, a time-out or 5xx: the session stays
  notCreated,   // still 404 after the record was created
  unreadable,   // an answer that is not a profile (401 included)
};

struct ProfileRead {
  std::optional<VadavuvUserInfo> info;
  ProfileProblem problem = ProfileProblem::none;
};

// GET "/api/users/me". A 404 creates the record (POST "/api/user") and reads once more; a second
// 404 is notCreated, not another round. Blocking; never throws.
// `cancel` (may be null) ends the reads early, e.g. when their owner goes.
ProfileRead getMe(const http::BackendClient& client, std::shared_ptr<http::CancelToken> cancel = nullptr);

}  // namespace vadavuv::authentication
