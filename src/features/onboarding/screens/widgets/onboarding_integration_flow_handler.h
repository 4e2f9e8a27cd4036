#pragma once

#include <QString>

#include <optional>

#include "features/onboarding/onboarding_flow.h"

class QWidget;

namespace vadavuv::onboarding {

class OnboardingController;

// A toast the step shows about a connection.
struct OnboardingToast {
  enum class Kind { success, info, error };
  Kind kind = Kind::info;
  QString title;
  QString message;
  bool operator==(const OnboardingToast&) const = default;
};
// After connecting `displayName` (`connectedNow`: the statuses read afterwards say so); none after
// a cancel.
std::optional<OnboardingToast> connectionToast(const IntegrationOutcome& outcome, bool connectedNow, const QString& displayName);
OnboardingToast disconnectionToast(const IntegrationOutcome& outcome, const QString& displayName);

// A card's switch on the integrations step over `step`: connects (`enable`) or, once the user
// confirmed, disconnects, and says how it went in a toast while the step is still shown. Nothing
// while the integration is loading or its switch may not be used.
void handleOnboardingIntegrationToggle(QWidget* step, OnboardingController& controller, const OnboardingIntegration& integration,
                                       bool enable);

// What the app may do with a connected service, and how to take it back: true when the user chose
// Connect; a sheet with its own two buttons on a phone.
bool showOAuthConsentDialog(QWidget* context);

}  // namespace vadavuv::onboarding
