#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::onboarding {
struct OnboardingServices;
}

namespace vadavuv::app {

// The wizard's services as registered now (notifiers, sign-in, integrations, dashboards).
onboarding::OnboardingServices onboardingServicesFrom(ServiceRegistry& registry);
// The root's onboarding page (unless pages are registered already).
void registerOnboardingPage(ServiceRegistry& registry);
// The top bar's help button: the welcome dialog over `context`, over the services of `registry`.
void showWelcomeHelp(ServiceRegistry& registry, QWidget* context);

}  // namespace vadavuv::app
