/*
 * Holds the wizard's progress and collected values, and turns them into stored settings and a
 * saved dashboard at the end. The constructor seeds the values from the current settings, the
 * steps then change them through the setters, and each change is announced with changed() so a
 * view can read the state again. Integration states come from two sources: a direct query for
 * "intervals" and the signed-in account's list for the others, read again after sign-in changes
 * and connection attempts. Those answers may come late, so their callbacks check alive_ before
 * touching the controller. completeOnboarding works from local copies, because saving the settings
 * can end the wizard.
 */
#include "features/onboarding/onboarding_controller.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

#include <cmath>

#include "authentication/auth_notifier.h"
#include "features/dashboard/data/dashboard.h"
#include "features/dashboard/screens/templates/premade_dashboards.h"
#include "features/settings/providers/athlete_settings_notifier.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::onboarding {

// Rounds each share of the maximum to a whole beat and starts every zone one above the previous
// upper bound, so the zones neither overlap nor leave gaps. For 200 the zones are 0-130, 131-150,
// 151-170, 171-190 and 191-200.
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
    // For very small maxima the rounded bounds coincide, and the clamp keeps an upper bound from
    // falling below its lower one. With a maximum of 1 the first zone is 0-1 and the next is 2-2.
    z.upperBound = std::max(uppers[i], lower);
    zones.push_back(z);
    lower = z.upperBound + 1;
  }
  return zones;
}

std::optional<int> readPhysiologicalValue(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // toInt ignores surrounding whitespace, so the trimmed comparison is what rejects " 250". "0"
  // and "1001" parse but fall outside the range.
  if (!ok || text.trimmed() != text || value < 1 || value > 1000) return std::nullopt;
  return value;
}

OnboardingController::OnboardingController(OnboardingServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  // Prefills the values for display; zonesTaken_ stays false, so they are not written back unless
  // takeZones is called. Without a settings notifier they stay unset.
  if (services_.athleteSettings) {
    const athlete::AthleteSettings& s = services_.athleteSettings->settings();
    maxHeartRate_ = s.maxHeartRate;
    ftp_ = s.ftp;
    speedUnit_ = s.speedUnit;
  }
  if (services_.auth) {
    // Signing in or out changes which integrations can be connected, so the statuses are read
    // again. Having this as the receiver ends the connection with the controller.
    connect(services_.auth.get(), &authentication::AuthNotifier::changed, this,
            &OnboardingController::loadIntegrationStatuses);
  }
  // No listener can be attached to changed() yet, so a view has to read the current state once
  // when it is built.
  loadIntegrationStatuses();
}

// Callbacks still pending test whether the flag exists, not its value: their weak pointers expire
// when alive_ is released with the other members. A strong copy of alive_ kept elsewhere would
// defeat that check.
OnboardingController::~OnboardingController() { *alive_ = false; }

void OnboardingController::nextStep() {
  if (currentStep_ >= kLastStep) return;
  ++currentStep_;
  Q_EMIT changed();
}

void OnboardingController::previousStep() {
  if (currentStep_ <= 0) return;
  --currentStep_;
  Q_EMIT changed();
}

// Jumps to the sign-in step from any step, forwards or backwards, and emits even when that step is
// already shown.
void OnboardingController::goToStep() {
  currentStep_ = kSignInStep;
  Q_EMIT changed();
}

void OnboardingController::skipToEnd() {
  currentStep_ = kLastStep;
  Q_EMIT changed();
}

void OnboardingController::takeZones(std::int64_t maxHeartRate, std::int64_t ftp, athlete::SpeedUnit unit) {
  maxHeartRate_ = maxHeartRate;
  ftp_ = ftp;
  speedUnit_ = unit;
  // Set here and never cleared, so going back and skipping ahead afterwards still stores the zones
  // on completion.
  zonesTaken_ = true;
  Q_EMIT changed();
}

void OnboardingController::setMaxHeartRate(std::int64_t value) {
  maxHeartRate_ = value;
  Q_EMIT changed();
}
void OnboardingController::setFtp(std::int64_t value) {
  ftp_ = value;
  Q_EMIT changed();
}
void OnboardingController::setSpeedUnit(athlete::SpeedUnit unit) {
  speedUnit_ = unit;
  Q_EMIT changed();
}
void OnboardingController::setSelectedDashboardTemplate(const std::optional<QString>& id) {
  selectedTemplate_ = id;
  Q_EMIT changed();
}

bool OnboardingController::isSignedIn() const { return services_.auth && services_.auth->userInfo().has_value(); }

void OnboardingController::loadIntegrationStatuses() {
  // Answered at once and whatever the sign-in state. Without this function no entry is made, and
  // isIntegrationConnected falls back to false.
  if (services_.intervalsConnected) statuses_.insert(QStringLiteral("intervals"), services_.intervalsConnected());
  if (!services_.auth || !isSignedIn()) {
    for (const auto& i : services_.integrations) {
      // Signed out, the account's integrations are reset to false, which clears states left from
      // an earlier sign-in; "intervals" keeps the value read above.
      if (i.name != QLatin1String("intervals")) statuses_.insert(i.name, false);
    }
    statusesLoaded_ = true;
    Q_EMIT changed();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  services_.auth->getActiveIntegrations([this, alive](std::vector<QString> names) {
    // The answer may arrive after the wizard has closed, so this must come before any use of this.
    if (alive.expired()) return;
    for (const auto& i : services_.integrations) {
      if (i.name == QLatin1String("intervals")) continue;
      // Writes false as well as true, so an integration removed from the account loses its
      // connected state. An empty list marks them as not connected.
      statuses_.insert(i.name, std::find(names.begin(), names.end(), i.name) != names.end());
    }
    statusesLoaded_ = true;
    Q_EMIT changed();
  });
}

// Gives a reason exactly when isIntegrationToggleEnabled returns false, so the two must change
// together. "apple_health" is tested first because signing in does not enable it.
std::optional<QString> OnboardingController::getIntegrationDisabledReason(const QString& name) const {
  if (name == QLatin1String("apple_health")) return QStringLiteral("Only available on iOS devices");
  if (isSignedIn() || name == QLatin1String("intervals")) return std::nullopt;
  return QStringLiteral("Sign in required to connect this integration");
}

bool OnboardingController::isIntegrationToggleEnabled(const QString& name) const {
  if (name == QLatin1String("intervals")) return true;
  if (name == QLatin1String("apple_health")) return false;
  return isSignedIn();
}

void OnboardingController::connectIntegration(const QString& name, QWidget* context) {
  // A second request for the same integration is dropped while the first is running; different
  // integrations may run side by side.
  if (!services_.connectIntegration || loading_.contains(name) || !isIntegrationToggleEnabled(name)) return;
  // Marked before the call, because a callback that ran at once would otherwise clear the mark
  // before it was set and leave the integration loading.
  loading_.insert(name);
  Q_EMIT changed();
  std::weak_ptr<bool> alive = alive_;
  services_.connectIntegration(name, context, [this, alive, name](bool connected) {
    if (alive.expired()) return;
    loading_.remove(name);
    // Shows the success without waiting for the account's list, which the reload below then
    // applies. On failure the earlier status stays until that reload.
    if (connected) statuses_.insert(name, true);
    Q_EMIT changed();
    loadIntegrationStatuses();
  });
}

void OnboardingController::completeOnboarding(QWidget* context) {
  // The root replaces the wizard as soon as the settings say onboarding is done: everything
  // needed afterwards is taken now.
  QPointer<QWidget> toastContext(context ? context->window() : nullptr);
  // The copy shares ownership of the notifiers and keeps the callbacks usable even if this
  // controller is destroyed during the settings update. No member may be read after
  // updateSettings.
  const OnboardingServices services = services_;
  const std::optional<QString> templateId = selectedTemplate_;
  if (services.athleteSettings) {
    // Taken by value so the update starts from a fixed set of settings; copyWith then applies the
    // changes collected in c.
    const athlete::AthleteSettings current = services.athleteSettings->settings();
    athlete::AthleteSettingsChanges c;
    c.onboardingCompleted = true;
    if (zonesTaken_) {
      const std::int64_t maxHr = maxHeartRate_.value_or(current.maxHeartRate);
      const athlete::SpeedUnit unit = speedUnit_.value_or(current.speedUnit);
      c.maxHeartRate = maxHr;
      c.ftp = ftp_.value_or(current.ftp);
      c.speedUnit = unit;
      // The zones are derived from the same maximum that is stored, so the two agree.
      c.heartRateZones = calculateHeartRateZones(maxHr);
      c.paceZones = athlete::AthleteSettings::getDefaultPaceZones(unit);
    }
    try {
      services.athleteSettings->updateSettings(current.copyWith(c));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Failed to save onboarding settings"), QString::fromUtf8(e.what()));
      // The pointer becomes null if the window has been destroyed; the failure is then only
      // logged. Either way the dashboard part below still runs.
      if (toastContext) {
        ui::showVadavuvErrorSnackbar(toastContext, QStringLiteral("Error"),
                                     QStringLiteral("Failed to save settings: ") + QString::fromUtf8(e.what()));
      }
    }
  }
  // Choosing no template is a normal way to finish: the settings are stored and no board is made.
  if (!templateId || templateId->isEmpty() || !services.saveDashboard) return;
  const auto premade = dashboard::getPremadeDashboards(services.texts, QStringLiteral("polar"), QStringLiteral("oura"));
  const auto it = std::find_if(premade.begin(), premade.end(), [&](const auto& p) { return p.first == *templateId; });
  if (it == premade.end() || it->second.empty()) return;
  dashboard::Dashboard board;
  board.name = dashboard::premadeTemplateDisplayName(*templateId, services.texts);
  // A fresh id makes each completion create its own board, even from the same template.
  board.id = Uuid().v4();
  board.layoutType = dashboard::DashboardLayoutType::grid;
  board.widgets = it->second;
  board.isPublic = false;
  board.createdAtValue = DateTime::now();
  board.updatedAtValue = board.createdAtValue;
  // A returned text means failure, so the board is opened only when nothing came back.
  if (auto error = services.saveDashboard(board)) {
    getLogger().error(QStringLiteral("Failed to save dashboard"), *error);
    if (toastContext) {
      ui::showVadavuvErrorSnackbar(toastContext, QStringLiteral("Error"), QStringLiteral("Failed to save dashboard: ") + *error);
    }
  } else if (services.showDashboard) {
    services.showDashboard(board.name);
  }
}

}  // namespace vadavuv::onboarding
