#pragma once

#include <QString>

#include <memory>

namespace vadavuv {
struct VadavuvConfig;
}  // namespace vadavuv
namespace vadavuv::authentication {
class AuthNotifier;
}
namespace vadavuv::http {
class BackendClient;
}
namespace vadavuv::ui::components {
class NotificationController;
}

namespace vadavuv::app {

struct AppServices;

// The main window's sign-in and backend services, before the start-up sequence: the request log,
// the sign-in repository over our hosted sign-in client (the session restored from the keyring),
// the one backend client, the sign-in notifier and state for the run (`authentication::AuthNotifier`,
// `navigation::SignInState`), and the AuthenticationStartup that initialises them. Secondary
// windows have none: a second process refreshing the same session would spend its refresh token.
void registerBackendServices(AppServices& root, const VadavuvConfig& config);

// One lasting "Cannot reach the service" notice while the backend cannot be reached, whatever
// the number of requests that failed, worded for whether someone is signed in; it goes when an
// answer comes.
void wireReachabilityNotice(const std::shared_ptr<http::BackendClient>& client,
                            const std::shared_ptr<authentication::AuthNotifier>& notifier,
                            const std::shared_ptr<ui::components::NotificationController>& notices);

// An integration's display name for the account card.
QString integrationDisplayName(const QString& name);

}  // namespace vadavuv::app
