#pragma once

#include <QUrl>

#include <optional>

class QWidget;

namespace vadavuv::authentication {
class AuthNotifier;
}

namespace vadavuv::app {

struct AppServices;

// The integration framework's services: the sync status (the top bar's progress source), the
// dispatcher (the palette's and home page's syncs, the route page's Garmin check), the OAuth
// coordinator with its deep links, the scheme registration and the integration page controllers.
// An OAuthCoordinator the root holds already (a test's, over its own deep links) is the one used.
void registerIntegrationServices(AppServices& root);

// The Integrations page of the page table.
QWidget* buildIntegrationsPage(AppServices& root);

// Sign-in synchronises the connected integrations through the dispatcher; every change of the
// sign-in state refreshes the integration pages' connected state, and an ended session stops the
// running syncs.
void connectSignInSync(AppServices& root, authentication::AuthNotifier& notifier);

// A "vadavuv://" link among the start-up arguments, if any.
std::optional<QUrl> deepLinkArgument(const QStringList& arguments);
// A link given to this process (at start, or handed over by a later start).
void handleDeepLink(AppServices& root, const QUrl& link);

}  // namespace vadavuv::app
