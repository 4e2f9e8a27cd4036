#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/athlete_settings/model/athlete_settings.h"

namespace vadavuv::dashboard {
struct Dashboard;
}
namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}

namespace vadavuv::onboarding {

// One integration the wizard offers.
struct OnboardingIntegration {
  QString name;         // "oura", "polar", "garmin", "intervals"
  QString displayName;  // "Oura", ...
  QString description;
  // A Lucide glyph; 0 for none.
  char32_t icon = 0;
};

// How connecting or disconnecting an integration ended.
struct IntegrationOutcome {
  enum class Kind { done, cancelled, timedOut, refused, failed };
  Kind kind = Kind::done;
  // refused: the service's own message; failed: the error's text.
  QString message;
};
using IntegrationDone = std::function<void(IntegrationOutcome)>;

// What the wizard's state reaches outside itself, none of it a window; any may be empty.
struct OnboardingFlowServices {
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteSettings;
  std::vector<OnboardingIntegration> integrations;
  // Whether a user is signed in, and the integrations the account has connected.
  std::function<bool()> signedIn;
  std::function<void(std::function<void(std::vector<QString>)> done)> activeIntegrations;
  // Saves a dashboard; the error text on failure.
  std::function<std::optional<QString>(const dashboard::Dashboard&)> saveDashboard;
  // Home opens on the board just saved.
  std::function<void(const QString& name)> showDashboard;
  // The Intervals.icu connection state, which sign-in does not know.
  std::function<bool()> intervalsConnected;
  // A premade template's board (its name and widgets); none for an unknown or empty one.
  std::function<std::optional<dashboard::Dashboard>(const QString& templateId)> premadeDashboard;
  // Oura, Polar, Garmin: the service's consent in the browser, then the sign-in state read again;
  // removing the connection from the account, then the same.
  std::function<void(const QString& name, IntegrationDone done)> connectOAuth;
  std::function<void(const QString& name, IntegrationDone done)> disconnectOAuth;
  // Forgets the stored Intervals.icu key.
  std::function<void(IntegrationDone done)> disconnectIntervals;
};

// A failure the user is told of: its title and message.
using OnboardingNotice = std::function<void(const QString& title, const QString& message)>;

// Heart-rate zones from a maximum: 65, 75, 85, 95 and 100 per cent, each zone starting one
// beat above the previous one.
std::vector<athlete::HeartRateZone> calculateHeartRateZones(std::int64_t maxHeartRate);
// A whole number in 1-1000 from the text as typed; none otherwise.
std::optional<int> readPhysiologicalValue(const QString& text);

// The wizard's state: the step shown, the values collected on the way, the offered
// integrations' states, and the completion.
class OnboardingFlow : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTotalSteps = 7;
  static constexpr int kSignInStep = 2;
  static constexpr int kLastStep = 6;

  explicit OnboardingFlow(OnboardingFlowServices services, QObject* parent = nullptr);
  ~OnboardingFlow() override;

  int currentStep() const { return currentStep_; }
  int totalSteps() const { return kTotalSteps; }
  void nextStep();
  void previousStep();
  void goToStep();
  void skipToEnd();

  std::optional<std::int64_t> maxHeartRate() const { return maxHeartRate_; }
  std::optional<std::int64_t> ftp() const { return ftp_; }
  std::optional<athlete::SpeedUnit> speedUnit() const { return speedUnit_; }
  // The zones step was continued: its values replace the stored ones on Finish (the step passes
  // the value it holds for a text that did not read).
  void takeZones(std::int64_t maxHeartRate, std::int64_t ftp, athlete::SpeedUnit unit);
  void setSpeedUnit(athlete::SpeedUnit unit);
  void setSelectedDashboardTemplate(const std::optional<QString>& id);

  bool isSignedIn() const;
  // `then` runs once the statuses are read (and the step told).
  void loadIntegrationStatuses(std::function<void()> then = {});
  bool integrationStatusesLoaded() const { return statusesLoaded_; }
  bool isIntegrationConnected(const QString& name) const { return statuses_.value(name, false); }
  bool isIntegrationLoading(const QString& name) const { return loading_.contains(name); }
  std::optional<QString> getIntegrationDisabledReason(const QString& name) const;
  bool isIntegrationToggleEnabled(const QString& name) const;

  // Each marks its integration loading while it works, then, however it ended, clears the mark
  // and reads the statuses again before `done` hears how it went.
  void connectOAuthIntegration(const QString& name, IntegrationDone done);
  void disconnectOAuthIntegration(const QString& name, IntegrationDone done);
  void disconnectIntervalsIntegration(IntegrationDone done);

  // Stores the values (zones only when their step was continued), marks onboarding done and
  // makes the chosen dashboard. A failure goes to `notice`.
  void completeOnboarding(const OnboardingNotice& notice);

 Q_SIGNALS:
  void changed();

 private:
  OnboardingFlowServices flow_;
  int currentStep_ = 0;
  std::optional<std::int64_t> maxHeartRate_;
  std::optional<std::int64_t> ftp_;
  std::optional<athlete::SpeedUnit> speedUnit_;
  std::optional<QString> selectedTemplate_;
  using IntegrationWork = std::function<void(IntegrationDone)>;
  void runIntegrationOperation(const QString& loadingName, const IntegrationWork& work, IntegrationDone done);

  bool zonesTaken_ = false;
  QHash<QString, bool> statuses_;
  QSet<QString> loading_;
  bool statusesLoaded_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vadavuv::onboarding
