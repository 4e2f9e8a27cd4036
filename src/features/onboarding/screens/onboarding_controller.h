#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/onboarding/onboarding_flow.h"

class QWidget;

namespace vadavuv::l10n {
class AppLocalizations;
}
namespace vadavuv::authentication {
class AuthNotifier;
}

namespace vadavuv::onboarding {

// What the wizard works with besides the two notifiers; any may be empty.
struct OnboardingServices {
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteSettings;
  std::shared_ptr<authentication::AuthNotifier> auth;
  std::vector<OnboardingIntegration> integrations;
  // Intervals.icu's key form over `context` under the step's title and words; `closed` runs once it
  // closed, however it closed.
  std::function<void(QWidget* context, const QString& title, const QString& description, std::function<void()> closed)>
      connectIntervals;
  // What the flow runs to connect and disconnect (see OnboardingFlowServices).
  std::function<void(const QString& name, IntegrationDone done)> connectOAuth;
  std::function<void(const QString& name, IntegrationDone done)> disconnectOAuth;
  std::function<void(IntegrationDone done)> disconnectIntervals;
  // Saves a dashboard; the error text on failure.
  std::function<std::optional<QString>(const dashboard::Dashboard&)> saveDashboard;
  // Home opens on the board just saved.
  std::function<void(const QString& name)> showDashboard;
  // The Intervals.icu connection state, which sign-in does not know.
  std::function<bool()> intervalsConnected;
  const l10n::AppLocalizations* texts = nullptr;
  // The command palette over `context`.
  std::function<void(QWidget* context)> openPalette;
  // The wizard is the whole window (a first start): it brings the window's top bar.
  bool withTopBar = false;
};

// The wizard's state (`OnboardingFlow`) over the sign-in session and the window: failures show
// as snack bars over its window.
class OnboardingController : public OnboardingFlow {
  Q_OBJECT

 public:
  explicit OnboardingController(OnboardingServices services, QObject* parent = nullptr);

  const OnboardingServices& services() const { return services_; }

  // A failure is shown over `context`.
  void completeOnboarding(QWidget* context);

 private:
  OnboardingServices services_;
};

}  // namespace vadavuv::onboarding
