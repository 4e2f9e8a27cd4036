/*
 * Adapts the wizard's services to what the base flow asks for and shows the flow's failures in the
 * window. flowServices copies or wraps the services the base works with, the constructor keeps the
 * whole set for the steps and reads the integration statuses again when the sign-in session
 * changes, and completeOnboarding adds the error display. Without a sign-in service the functions
 * that depend on it stay unset.
 */
#include "features/onboarding/screens/onboarding_controller.h"

#include <QPointer>
#include <QWidget>

#include "authentication/auth_notifier.h"
#include "features/dashboard/data/dashboard.h"
#include "features/dashboard/screens/templates/premade_dashboards.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::onboarding {
namespace {

OnboardingFlowServices flowServices(const OnboardingServices& s) {
  OnboardingFlowServices f;
  f.athleteSettings = s.athleteSettings;
  f.integrations = s.integrations;
  if (auto auth = s.auth) {
    // The lambdas hold the shared pointer, so the session lives as long as the flow can call them.
    f.signedIn = [auth] { return auth->userInfo().has_value(); };
    f.activeIntegrations = [auth](std::function<void(std::vector<QString>)> done) {
      auth->getActiveIntegrations(std::move(done));
    };
  }
  f.saveDashboard = s.saveDashboard;
  f.showDashboard = s.showDashboard;
  f.intervalsConnected = s.intervalsConnected;
  f.connectOAuth = s.connectOAuth;
  f.disconnectOAuth = s.disconnectOAuth;
  f.disconnectIntervals = s.disconnectIntervals;
  const l10n::AppLocalizations* texts = s.texts;
  f.premadeDashboard = [texts](const QString& templateId) -> std::optional<dashboard::Dashboard> {
    const auto premade = dashboard::getPremadeDashboards(texts, QStringLiteral("polar"), QStringLiteral("oura"));
    const auto it = std::find_if(premade.begin(), premade.end(), [&](const auto& p) { return p.first == templateId; });
    // An unknown id, or a template with no widgets, gives no board.
    if (it == premade.end() || it->second.empty()) return std::nullopt;
    dashboard::Dashboard board;
    board.name = dashboard::premadeTemplateDisplayName(templateId, texts);
    board.widgets = it->second;
    return board;
  };
  return f;
}

}  // namespace

// The base is built before services_, so flowServices reads the argument ahead of the move that
// empties it.
OnboardingController::OnboardingController(OnboardingServices services, QObject* parent)
    : OnboardingFlow(flowServices(services), parent), services_(std::move(services)) {
  if (services_.auth) {
    connect(services_.auth.get(), &authentication::AuthNotifier::changed, this, [this] { loadIntegrationStatuses(); });
  }
}

void OnboardingController::completeOnboarding(QWidget* context) {
  // The pointer turns null if the window is gone when a failure arrives; the message is then
  // dropped.
  QPointer<QWidget> toastContext(context ? context->window() : nullptr);
  OnboardingFlow::completeOnboarding([toastContext](const QString& title, const QString& message) {
    if (toastContext) ui::showVadavuvErrorSnackbar(toastContext, title, message);
  });
}

}  // namespace vadavuv::onboarding

#include "moc_onboarding_controller.cpp"
