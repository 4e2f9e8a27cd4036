#include "features/onboarding/screens/onboarding_controller.h"

#include <QPointer>
#include <QWidget>

#include "authentication/auth_notifier.h"
#include "features/dashboard/data/dashboard.h"
#include "features/dashboard/screens/templates/premade_dashboards.h"
#include "l10n/texts/onboarding_texts.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::onboarding {
namespace {

OnboardingFlowServices flowServices(const OnboardingServices& s) {
  OnboardingFlowServices f;
  f.athleteSettings = s.athleteSettings;
  f.integrations = s.integrations;
  if (auto auth = s.auth) {
    f.signedIn = [auth] { return auth->userInfo().has_value(); };
    f.activeIntegrations = [auth](std::function<void(std::vector<QString>)> done) {
      auth->getActiveIntegrations(std::move(done));
    };
  }
  f.saveDashboard = s.saveDashboard;
  f.showDashboard = s.showDashboard;
  f.intervalsConnected = s.intervalsConnected;
  const l10n::AppLocalizations* texts = s.texts;
  f.premadeDashboard = [texts](const QString& templateId) -> std::optional<dashboard::Dashboard> {
    const auto premade = dashboard::getPremadeDashboards(texts, QStringLiteral("polar"), QStringLiteral("oura"));
    const auto it = std::find_if(premade.begin(), premade.end(), [&](const auto& p) { return p.first == templateId; });
    if (it == premade.end() || it->second.empty()) return std::nullopt;
    dashboard::Dashboard board;
    board.name = dashboard::premadeTemplateDisplayName(templateId, texts);
    board.widgets = it->second;
    return board;
  };
  return f;
}

}  // namespace

OnboardingController::OnboardingController(OnboardingServices services, QObject* parent)
    : OnboardingFlow(flowServices(services), parent), services_(std::move(services)) {
  if (services_.auth) {
    connect(services_.auth.get(), &authentication::AuthNotifier::changed, this,
            &OnboardingController::loadIntegrationStatuses);
  }
}

void OnboardingController::connectIntegration(const QString& name, QWidget* context) {
  OnboardingConnect start;
  if (services_.connectIntegration) {
    QString shown = name;
    for (const auto& integration : services_.integrations)
      if (integration.name == name) shown = integration.displayName;
    // Intervals.icu's own dialog tells how its key went; a service's consent page is in the
    // browser, so the step says when it came back connected.
    const bool oauth = name != QLatin1String("intervals");
    QPointer<QWidget> toastContext(context);
    start = [connect = services_.connectIntegration, name, context, shown, oauth,
             toastContext](std::function<void(bool)> done) {
      connect(name, context, [shown, oauth, toastContext, done = std::move(done)](bool connected) {
        if (connected && oauth && toastContext)
          ui::showVadavuvSuccessSnackbar(toastContext->window(), l10n::uiText(l10n::OnboardingText::wizardConnected),
                                         shown + QStringLiteral(" connected successfully."));
        done(connected);
      });
    };
  }
  OnboardingFlow::connectIntegration(name, start);
}

void OnboardingController::completeOnboarding(QWidget* context) {
  QPointer<QWidget> toastContext(context ? context->window() : nullptr);
  OnboardingFlow::completeOnboarding([toastContext](const QString& title, const QString& message) {
    if (toastContext) ui::showVadavuvErrorSnackbar(toastContext, title, message);
  });
}

}  // namespace vadavuv::onboarding
