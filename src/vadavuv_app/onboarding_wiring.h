#pragma once

#include <exception>
#include <functional>
#include <memory>

class QWidget;

namespace vadavuv::onboarding {
struct OnboardingServices;
struct IntegrationOutcome;
}
namespace vadavuv::navigation {
class DialogHost;
class MainNavigationController;
}  // namespace vadavuv::navigation

namespace vadavuv::app {

struct AppServices;

// The wizard's services as registered now (notifiers, sign-in, integrations, dashboards).
onboarding::OnboardingServices onboardingServicesFrom(AppServices& root);
// How an OAuth flow's failure reads to the wizard: a cancel, a time-out, the service's refusal
// (its message) or another failure (its text).
onboarding::IntegrationOutcome oauthOutcome(std::exception_ptr error);
// The root's onboarding page (unless pages are registered already).
void registerOnboardingPage(AppServices& root);
// What the welcome dialog's rows act on besides the registered notifiers: the pages and the
// pages' navigator (the wizard is pushed on it).
struct WelcomeHelpObjects {
  std::shared_ptr<navigation::MainNavigationController> navigation;
  std::shared_ptr<navigation::DialogHost> dialogs;
};
// The top bar's help button: shows the welcome dialog over the context it is given. What the
// dialog acts on is taken from `root` now, once, not at each opening.
std::function<void(QWidget* context)> welcomeHelp(AppServices& root, WelcomeHelpObjects objects);

}  // namespace vadavuv::app
