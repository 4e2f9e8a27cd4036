#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/settings/model/athlete_settings.h"

namespace vadavuv::l10n {
class AppLocalizations;
}
namespace vadavuv::dashboard {
struct Dashboard;
}
namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}
namespace vadavuv::authentication {
class AuthNotifier;
}

namespace vadavuv::onboarding {

// One integration the wizard offers.
struct OnboardingIntegration {
  QString name;         // "oura", "polar", "garmin", "intervals"
  QString displayName;  // "Oura", ...
};

// What the wizard works with besides the two notifiers; any may be empty.
struct OnboardingServices {
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteSettings;
  std::shared_ptr<authentication::AuthNotifier> auth;
  std::vector<OnboardingIntegration> integrations;
  // Connects one integration (a consent page, a key form); `done` gets whether it is connected now.
  std::function<void(const QString& name, QWidget* context, std::function<void(bool)> done)> connectIntegration;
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

// Heart-rate zones from a maximum: 65, 75, 85, 95 and 100 per cent, each zone starting one
// beat above the previous one.
std::vector<athlete::HeartRateZone> calculateHeartRateZones(std::int64_t maxHeartRate);
// A whole number in 1-1000 from the text as typed; none otherwise.
std::optional<int> readPhysiologicalValue(const QString& text);

// The wizard's state: the step shown, the values collected on the way, the offered
// integrations' states, and the completion.
class OnboardingController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTotalSteps = 7;
  static constexpr int kSignInStep = 2;
  static constexpr int kLastStep = 6;

  explicit OnboardingController(OnboardingServices services, QObject* parent = nullptr);
  ~OnboardingController() override;

  int currentStep() const { return currentStep_; }
  int totalSteps() const { return kTotalSteps; }
  void nextStep();
  void previousStep();
  void goToStep();
  void skipToEnd();

  std::optional<std::int64_t> maxHeartRate() const { return maxHeartRate_; }
  std::optional<std::int64_t> ftp() const { return ftp_; }
  std::optional<athlete::SpeedUnit> speedUnit() const { return speedUnit_; }
  const std::optional<QString>& selectedDashboardTemplate() const { return selectedTemplate_; }
  // The zones step was continued: its values replace the stored ones on Finish.
  void takeZones(std::int64_t maxHeartRate, std::int64_t ftp, athlete::SpeedUnit unit);
  // Either value may be left as it was (the text did not read).
  void setMaxHeartRate(std::int64_t value);
  void setFtp(std::int64_t value);
  void setSpeedUnit(athlete::SpeedUnit unit);
  void setSelectedDashboardTemplate(const std::optional<QString>& id);
  bool zonesTaken() const { return zonesTaken_; }

  bool isSignedIn() const;
  void loadIntegrationStatuses();
  bool isIntegrationConnected(const QString& name) const { return statuses_.value(name, false); }
  bool isIntegrationLoading(const QString& name) const { return loading_.contains(name); }
  bool integrationStatusesLoaded() const { return statusesLoaded_; }
  std::optional<QString> getIntegrationDisabledReason(const QString& name) const;
  bool isIntegrationToggleEnabled(const QString& name) const;
  void connectIntegration(const QString& name, QWidget* context);

  const OnboardingServices& services() const { return services_; }

  // Stores the values (zones only when their step was continued), marks onboarding done and
  // makes the chosen dashboard. A failure is shown over `context`.
  void completeOnboarding(QWidget* context);

 Q_SIGNALS:
  void changed();

 private:
  OnboardingServices services_;
  int currentStep_ = 0;
  std::optional<std::int64_t> maxHeartRate_;
  std::optional<std::int64_t> ftp_;
  std::optional<athlete::SpeedUnit> speedUnit_;
  std::optional<QString> selectedTemplate_;
  bool zonesTaken_ = false;
  QHash<QString, bool> statuses_;
  QSet<QString> loading_;
  bool statusesLoaded_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vadavuv::onboarding
