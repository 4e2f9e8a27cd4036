/*
 * Builds the sign-in and backend objects of the main window in dependency order and connects their
 * signals to the notices the user sees. Registration makes the request log, the repository, the
 * client over both, then the notifier and the sign-in state, and leaves a start-up object in the
 * root. That object connects the notices when the start-up sequence calls it, and only then
 * initialises the notifier. The notice callbacks hold the notifier and the sign-in state weakly,
 * so a button pressed after these are gone does nothing.
 */
#include "vadavuv_app/backend_services.h"

#include <QDesktopServices>
#include <QHash>
#include <QPointer>

#include "authentication/auth_notifier.h"
#include "authentication/auth_sign_in_state.h"
#include "authentication/repository/demo_auth_repository.h"
#include "authentication/repository/hosted_auth_repository.h"
#include "common_components/notifications/notification_controller.h"
#include "vadavuv_app/app_services.h"
#include "http/backend_client.h"
#include "http/backend_reachability.h"
#include "http/request_log.h"
#include "l10n/texts/account_texts.h"
#include "l10n/texts/common_texts.h"
#include "navigation/dialog_host.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

using ui::components::NotificationAction;
using ui::components::NotificationController;
using ui::components::NotificationType;

}  // namespace

// Turns each reachability change into at most one open notice, by remembering the id of the one it
// showed last. Two failures in a row leave one notice: the second dismisses the first and shows
// its own, worded for whoever is signed in at that moment.
void wireReachabilityNotice(const std::shared_ptr<http::BackendClient>& client,
                            const std::shared_ptr<authentication::AuthNotifier>& notifier,
                            const std::shared_ptr<NotificationController>& notices) {
  // Empty means that no notice is open. The id sits behind a shared pointer because it must last
  // from one signal to the next, while the lambda's own captures are constant.
  auto openId = std::make_shared<QString>();
  std::weak_ptr<authentication::AuthNotifier> weakNotifier = notifier;
  QObject::connect(client->reachability().get(), &http::BackendReachability::changed, notices.get(),
                   [notices, openId, weakNotifier](bool reachable, const QString&) {
                     if (reachable) {
                       if (!openId->isEmpty()) notices->dismiss(*openId);
                       // Cleared so that the next answer does not dismiss a notice that is already
                       // gone.
                       openId->clear();
                       return;
                     }
                     // A notifier that no longer exists counts as signed out.
                     const auto current = weakNotifier.lock();
                     const bool signedIn = current && current->user().has_value();
                     if (!openId->isEmpty()) notices->dismiss(*openId);
                     *openId = notices->showNotice(
                         NotificationType::error, l10n::uiText(l10n::AccountText::serviceUnreachableTitle),
                         // Nobody signed in: there is no session to keep and nothing syncs.
                         l10n::uiText(signedIn ? l10n::AccountText::serviceUnreachableSignedIn
                                               : l10n::AccountText::serviceUnreachableSignedOut),
                         {NotificationAction{l10n::uiText(l10n::CommonText::commonRetry), [weakNotifier] {
                                               // Once the profile is back, the syncs run.
                                               if (auto n = weakNotifier.lock()) n->reloadAndSync();
                                             }}});
                   });
}

namespace {

// Connects two signals of the notifier: an ended session offers to sign in again, and a profile
// that could not be created offers a retry. Both connections use the notice controller as their
// context, so they end with it.
void wireSessionNotices(const std::shared_ptr<authentication::AuthNotifier>& notifier,
                        const std::shared_ptr<authentication::AuthSignInState>& signIn,
                        const std::shared_ptr<NotificationController>& notices,
                        const std::shared_ptr<navigation::DialogHost>& dialogs) {
  std::weak_ptr<authentication::AuthSignInState> weakSignIn = signIn;
  QObject::connect(notifier.get(), &authentication::AuthNotifier::sessionEnded, notices.get(), [notices, weakSignIn, dialogs] {
    notices->showNotice(NotificationType::warning, l10n::uiText(l10n::AccountText::sessionEndedTitle),
                        l10n::uiText(l10n::AccountText::sessionEndedText),
                        {NotificationAction{l10n::uiText(l10n::AccountText::accountSignIn), [weakSignIn, dialogs] {
                                              // The dialog's parent is asked for at the click, not
                                              // when the notice is shown, because the notice can
                                              // stay open while windows change.
                                              if (auto s = weakSignIn.lock()) s->showLoginView(dialogs->dialogParent());
                                            }}});
  });
  std::weak_ptr<authentication::AuthNotifier> weakNotifier = notifier;
  QObject::connect(notifier.get(), &authentication::AuthNotifier::profileProblemOccurred, notices.get(),
                   [notices, weakNotifier](authentication::ProfileProblem problem) {
                     // Other profile problems pass without a notice here.
                     if (problem != authentication::ProfileProblem::notCreated) return;
                     notices->showNotice(
                         NotificationType::error, l10n::uiText(l10n::AccountText::profileNotCreatedTitle),
                         l10n::uiText(l10n::AccountText::profileNotCreatedText),
                         {NotificationAction{l10n::uiText(l10n::CommonText::commonRetry), [weakNotifier] {
                                               if (auto n = weakNotifier.lock()) n->reloadAndSync();
                                             }}});
                   });
}

// Delays the notice wiring until the start-up sequence asks for the notifier, because the
// notification controller, the dialog host and the sign-in sync belong to that later stage. It
// keeps a reference to the root, which must therefore outlive it.
class HostedAuthenticationStartup : public AuthenticationStartup {
 public:
  HostedAuthenticationStartup(AppServices& root, std::shared_ptr<authentication::AuthNotifier> notifier,
                              std::shared_ptr<authentication::AuthSignInState> signIn)
      : root_(root), notifier_(std::move(notifier)), signIn_(std::move(signIn)) {}

  std::shared_ptr<QObject> initializeAuthNotifier() override {
    // Once: a second start-up on the same root must not tell each notice twice.
    if (!started_) {
      auto notices = registerNotificationController(root_);
      wireReachabilityNotice(requireStore(root_.backend.client), notifier_, notices);
      wireSessionNotices(notifier_, signIn_, notices, registerDialogHost(root_));
      // The integration dispatcher is registered by now; the notifier's syncs run through it.
      connectSignInSync(root_, *notifier_);
      started_ = true;
    }
    // Runs on every call, unlike the wiring above. It comes after the wiring so that a signal sent
    // during initialisation already finds its notices connected.
    notifier_->initialize();
    return notifier_;
  }

 private:
  AppServices& root_;
  std::shared_ptr<authentication::AuthNotifier> notifier_;
  std::shared_ptr<authentication::AuthSignInState> signIn_;
  bool started_ = false;
};

}  // namespace

// Looks the name up exactly, including its case, and returns it unchanged when the table lacks it:
// "apple_health" gives "Apple Health", while "Apple_Health" stays as it is.
QString integrationDisplayName(const QString& name) {
  static const QHash<QString, QString> names = {
      {QStringLiteral("polar"), QStringLiteral("Polar Flow")},
      {QStringLiteral("garmin"), QStringLiteral("Garmin Connect")},
      {QStringLiteral("oura"), QStringLiteral("Oura")},
      {QStringLiteral("intervals"), QStringLiteral("Intervals.icu")},
      {QStringLiteral("apple_health"), QStringLiteral("Apple Health")},
  };
  return names.value(name, name);
}

void registerBackendServices(AppServices& root, const VadavuvConfig& config) {
  BackendServices& backend = root.backend;
  // The client marks the group as made, so a second call changes nothing, even with another
  // configuration.
  if (backend.client) return;
  auto log = backend.requestLog = std::make_shared<http::RequestLogProvider>();
  std::shared_ptr<authentication::AuthRepository> repository;
  // Demo mode swaps only the repository and leaves the credential store alone. The client, the
  // notifier and the sign-in state are still made over it, so later code finds the same members in
  // both modes.
  if (config.demoMode) {
    repository = std::make_shared<authentication::DemoAuthRepository>();
    getLogger().info(QStringLiteral("Demo mode: the account is disabled"));
  } else {
    auto hosted = std::make_shared<authentication::HostedAuthRepository>(
        authentication::HostedAuthClient::fromConfig(config), registerCredentialStore(root));
    // Restored before the client and the notifier are built over this repository, so that both
    // start from the session it found.
    hosted->restoreSession();
    repository = hosted;
  }
  backend.authRepository = repository;
  auto client = backend.client = http::createVadavuvDioClient(log, repository, config, backend.httpTimers);
  // The sign-in objects live for the run, made before the start-up builds what holds them: a
  // sign-out clears them in place.
  auto notifier = backend.authNotifier = std::make_shared<authentication::AuthNotifier>(repository, client);
  authentication::LoginServices login;
  login.notifier = notifier;
  login.webBaseUrl = config.webBaseUrl;
  login.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  auto signIn = backend.signIn = std::make_shared<authentication::AuthSignInState>(login);
  setOnce(root.seams.authentication, std::make_shared<HostedAuthenticationStartup>(root, notifier, signIn));
  getLogger().info(QStringLiteral("Backend client ready for ") + config.apiBaseUrl);
}

}  // namespace vadavuv::app
