/*
 * Runs the onboarding wizard's state without touching a window: steps, collected values,
 * integration statuses and the final save. Outside work goes through the functions in flow_, and
 * results return through callbacks, changed() or the notice passed to completeOnboarding.
 * Connecting and disconnecting share one path, which marks the integration as loading, runs the
 * work, reloads the statuses and then reports the outcome. Late callbacks check alive_ first, so
 * they do nothing once the flow is destroyed. Completion saves the settings before the dashboard
 * and uses local copies throughout, since the first save can end the wizard.
 */
#include "features/onboarding/onboarding_flow.h"

#include <cmath>

#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/dashboard/data/dashboard.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/onboarding_texts.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::onboarding {

// Each zone starts where the previous one ended plus one, after rounding to whole beats. For 185
// the shares 120.25, 138.75, 157.25 and 175.75 give 0-120, 121-139, 140-157, 158-176 and 177-185.
std::vector<athlete::HeartRateZone> calculateHeartRateZones(std::int64_t max) {
  const double m = static_cast<double>(max);
  const auto at = [m](double fraction) { return static_cast<std::int64_t>(std::llround(m * fraction)); };
  const std::int64_t uppers[] = {at(0.65), at(0.75), at(0.85), at(0.95), max};
  std::vector<athlete::HeartRateZone> zones;
  std::int64_t lower = 0;
  for (int i = 0; i < 5; ++i) {
    athlete::HeartRateZone z;
    z.name = QStringLiteral("Zone %1").arg(i + 1);
    z.lowerBound = lower;
    // Keeps a zone from ending below its start when a tiny maximum makes the rounded bounds equal.
    z.upperBound = std::max(uppers[i], lower);
    zones.push_back(z);
    lower = z.upperBound + 1;
  }
  return zones;
}

std::optional<int> readPhysiologicalValue(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // The whitespace test is separate because toInt accepts "250 " as 250. Both ends of the range, 1
  // and 1000, are accepted.
  if (!ok || text.trimmed() != text || value < 1 || value > 1000) return std::nullopt;
  return value;
}

OnboardingFlow::OnboardingFlow(OnboardingFlowServices services, QObject* parent)
    : QObject(parent), flow_(std::move(services)) {
  // Gives the zones step its starting values. They do not count as taken, so finishing without
  // that step leaves the stored zones alone.
  if (flow_.athleteSettings) {
    const athlete::AthleteSettings& s = flow_.athleteSettings->settings();
    maxHeartRate_ = s.maxHeartRate;
    ftp_ = s.ftp;
    speedUnit_ = s.speedUnit;
  }
  // Nothing here listens for sign-in changes, so after one the statuses stay as they were until
  // loadIntegrationStatuses is called again.
  loadIntegrationStatuses();
}

// Releasing alive_ after this body is what expires the weak pointers held by pending callbacks;
// they test that and not the flag's value.
OnboardingFlow::~OnboardingFlow() { *alive_ = false; }

void OnboardingFlow::nextStep() {
  // Steps run from 0 to kLastStep; at either end the call changes nothing and emits nothing.
  if (currentStep_ >= kLastStep) return;
  ++currentStep_;
  Q_EMIT changed();
}

void OnboardingFlow::previousStep() {
  if (currentStep_ <= 0) return;
  --currentStep_;
  Q_EMIT changed();
}

void OnboardingFlow::goToStep() {
  currentStep_ = kSignInStep;
  Q_EMIT changed();
}

void OnboardingFlow::skipToEnd() {
  currentStep_ = kLastStep;
  Q_EMIT changed();
}

void OnboardingFlow::takeZones(std::int64_t maxHeartRate, std::int64_t ftp, athlete::SpeedUnit unit) {
  maxHeartRate_ = maxHeartRate;
  ftp_ = ftp;
  speedUnit_ = unit;
  // Separates values the user confirmed from the prefilled ones; completeOnboarding writes heart
  // rate, FTP, unit and zones when this is set. setSpeedUnit alone does not set it.
  zonesTaken_ = true;
  Q_EMIT changed();
}

void OnboardingFlow::setSpeedUnit(athlete::SpeedUnit unit) {
  speedUnit_ = unit;
  Q_EMIT changed();
}
void OnboardingFlow::setSelectedDashboardTemplate(const std::optional<QString>& id) {
  selectedTemplate_ = id;
  Q_EMIT changed();
}

// Asked afresh on each call and not cached; a missing function counts as signed out.
bool OnboardingFlow::isSignedIn() const { return flow_.signedIn && flow_.signedIn(); }

// Completes either at once or when the account's list arrives. In both cases the statuses are
// stored first, then changed() is emitted, then the continuation runs, so it sees the new state.
void OnboardingFlow::loadIntegrationStatuses(std::function<void()> then) {
  if (flow_.intervalsConnected) statuses_.insert(QStringLiteral("intervals"), flow_.intervalsConnected());
  // Also taken when a user is signed in but the account's list cannot be asked for; the
  // integrations other than "intervals" then show as not connected.
  if (!isSignedIn() || !flow_.activeIntegrations) {
    for (const auto& i : flow_.integrations) {
      if (i.name != QLatin1String("intervals")) statuses_.insert(i.name, false);
    }
    statusesLoaded_ = true;
    Q_EMIT changed();
    if (then) then();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  flow_.activeIntegrations([this, alive, then = std::move(then)](std::vector<QString> names) {
    // When the flow is gone, the continuation is dropped too, so a caller cannot count on it
    // running.
    if (alive.expired()) return;
    for (const auto& i : flow_.integrations) {
      if (i.name == QLatin1String("intervals")) continue;
      // Overwrites the old value in both directions, so a connection removed from the account
      // shows as not connected after the reload.
      statuses_.insert(i.name, std::find(names.begin(), names.end(), i.name) != names.end());
    }
    statusesLoaded_ = true;
    Q_EMIT changed();
    if (then) then();
  });
}

// Must agree with isIntegrationToggleEnabled: no reason here means the toggle is enabled there.
// "intervals" needs no sign-in, while "apple_health" stays disabled even with one.
std::optional<QString> OnboardingFlow::getIntegrationDisabledReason(const QString& name) const {
  if (name == QLatin1String("apple_health")) return l10n::uiText(l10n::IntegrationText::integrationsIosOnly);
  if (isSignedIn() || name == QLatin1String("intervals")) return std::nullopt;
  return l10n::uiText(l10n::OnboardingText::wizardSignInToConnect);
}

bool OnboardingFlow::isIntegrationToggleEnabled(const QString& name) const {
  if (name == QLatin1String("intervals")) return true;
  if (name == QLatin1String("apple_health")) return false;
  return isSignedIn();
}

void OnboardingFlow::runIntegrationOperation(const QString& loadingName, const IntegrationWork& work, IntegrationDone done) {
  // Without work to run, the failure is reported immediately, with no loading mark and no reload.
  if (!work) {
    if (done) done({IntegrationOutcome::Kind::failed, QStringLiteral("The service is not available")});
    return;
  }
  // Has to precede the work, which may finish before it returns; its callback would then remove a
  // mark not yet set.
  loading_.insert(loadingName);
  Q_EMIT changed();
  std::weak_ptr<bool> alive = alive_;
  work([this, alive, loadingName, done = std::move(done)](IntegrationOutcome outcome) {
    if (alive.expired()) return;
    // No changed() is needed here, because the reload emits it. The mark is thus cleared in the
    // same notification that brings the new statuses.
    loading_.remove(loadingName);
    // The outcome is held until the reload ends, so the receiver can already read the new
    // connection state. If the flow is destroyed before then, done is not called.
    loadIntegrationStatuses([done, outcome = std::move(outcome)] {
      if (done) done(outcome);
    });
  });
}

void OnboardingFlow::connectOAuthIntegration(const QString& name, IntegrationDone done) {
  IntegrationWork work;
  // The work stays empty when the service function is missing, so runIntegrationOperation can
  // report that. Wrapping it regardless would hide the gap and throw std::bad_function_call when
  // called.
  if (flow_.connectOAuth) work = [connect = flow_.connectOAuth, name](IntegrationDone d) { connect(name, std::move(d)); };
  runIntegrationOperation(name, work, std::move(done));
}

void OnboardingFlow::disconnectOAuthIntegration(const QString& name, IntegrationDone done) {
  IntegrationWork work;
  if (flow_.disconnectOAuth) work = [disconnect = flow_.disconnectOAuth, name](IntegrationDone d) { disconnect(name, std::move(d)); };
  runIntegrationOperation(name, work, std::move(done));
}

void OnboardingFlow::disconnectIntervalsIntegration(IntegrationDone done) {
  // Passed on unwrapped, since it takes no name; an empty function reaches the same check for
  // missing work.
  runIntegrationOperation(QStringLiteral("intervals"), flow_.disconnectIntervals, std::move(done));
}

void OnboardingFlow::completeOnboarding(const OnboardingNotice& notice) {
  // The root replaces the wizard as soon as the settings say onboarding is done: everything
  // needed afterwards is taken now.
  const OnboardingFlowServices services = flow_;
  // Copied because the caller's function could disappear with the wizard while the settings are
  // being saved.
  const OnboardingNotice tell = notice;
  const std::optional<QString> templateId = selectedTemplate_;
  if (services.athleteSettings) {
    // A copy and not a reference, so the values used below cannot change during the update.
    const athlete::AthleteSettings current = services.athleteSettings->settings();
    athlete::AthleteSettingsChanges c;
    c.onboardingCompleted = true;
    if (zonesTaken_) {
      // The current setting fills in for a value that was never set. The resulting maximum is both
      // stored and used to derive the zones.
      const std::int64_t maxHr = maxHeartRate_.value_or(current.maxHeartRate);
      const athlete::SpeedUnit unit = speedUnit_.value_or(current.speedUnit);
      c.maxHeartRate = maxHr;
      c.ftp = ftp_.value_or(current.ftp);
      c.speedUnit = unit;
      c.heartRateZones = calculateHeartRateZones(maxHr);
      c.paceZones = athlete::AthleteSettings::getDefaultPaceZones(unit);
    }
    try {
      services.athleteSettings->updateSettings(current.copyWith(c));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Failed to save onboarding settings"), QString::fromUtf8(e.what()));
      // A failed settings save does not stop the method: the user is told and the chosen dashboard
      // is still created.
      if (tell) tell(l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::NoticeText::failureSaveSettings).arg(QString::fromUtf8(e.what())));
    }
  }
  // From here on only the local copies are used, as the flow may no longer exist. No chosen
  // template simply ends the completion.
  if (!templateId || templateId->isEmpty() || !services.saveDashboard || !services.premadeDashboard) return;
  std::optional<dashboard::Dashboard> premade = services.premadeDashboard(*templateId);
  if (!premade) return;
  dashboard::Dashboard board = std::move(*premade);
  // The template supplies the name and widgets; the id, layout, visibility and times are set here
  // so the board is a new private one.
  board.id = Uuid().v4();
  board.layoutType = dashboard::DashboardLayoutType::grid;
  board.isPublic = false;
  board.createdAtValue = DateTime::now();
  // Copied instead of reading the clock again, so a new board has equal creation and update times.
  board.updatedAtValue = board.createdAtValue;
  if (auto error = services.saveDashboard(board)) {
    getLogger().error(QStringLiteral("Failed to save dashboard"), *error);
    if (tell) tell(l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::NoticeText::failureSaveDashboard).arg(*error));
  } else if (services.showDashboard) {
    // Reached only after a successful save, so the board being opened has already been stored.
    services.showDashboard(board.name);
  }
}

}  // namespace vadavuv::onboarding

#include "moc_onboarding_flow.cpp"
