// How the wizard reads each way an OAuth flow can fail.
#include "features/onboarding/onboarding_flow.h"
#include "integrations/oauth/oauth_coordinator.h"
#include "vadavuv_app/onboarding_wiring.h"

#include <gtest/gtest.h>

namespace vadavuv::app {
namespace {

using Kind = onboarding::IntegrationOutcome::Kind;

// The failures travel as exception_ptr, so oauthOutcome must tell them apart by the type it finds
// inside. Only the state and the runtime error bring words of their own, and the reader passes
// those on unchanged.
TEST(OnboardingOAuthOutcome, EachFailureOfTheFlowHasItsKindAndWords) {
  const std::vector<std::tuple<std::exception_ptr, Kind, QString>> cases = {
      {std::make_exception_ptr(integrations::OAuthFlowCancelledException()), Kind::cancelled, ""},
      {std::make_exception_ptr(integrations::OAuthTimeoutException()), Kind::timedOut, ""},
      {std::make_exception_ptr(integrations::OAuthStateException("INVALID_STATE", "The state did not match")), Kind::refused,
       "The state did not match"},
      {std::make_exception_ptr(std::runtime_error("disk full")), Kind::failed, "disk full"},
  };
  for (const auto& [error, kind, message] : cases) {
    const auto outcome = oauthOutcome(error);
    EXPECT_EQ(outcome.kind, kind) << message.toStdString();
    EXPECT_EQ(outcome.message, message);
  }
  // An int can be thrown too, yet it has no what() to quote. It must still come out as failed,
  // with a message that is not empty.
  EXPECT_EQ(oauthOutcome(std::make_exception_ptr(42)).kind, Kind::failed);
  EXPECT_FALSE(oauthOutcome(std::make_exception_ptr(42)).message.isEmpty());
}

}  // namespace
}  // namespace vadavuv::app
