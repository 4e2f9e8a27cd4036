#pragma once

#include <QString>

namespace vadavuv {
class ServiceRegistry;
struct VadavuvConfig;
}  // namespace vadavuv

namespace vadavuv::app {

// The main window's sign-in and backend services, before the start-up sequence: the request log,
// the sign-in repository over our hosted sign-in client (the session restored from the keyring),
// the one backend client, and the AuthenticationStartup that makes the sign-in state. Secondary
// windows have none: a second process refreshing the same session would spend its refresh token.
void registerBackendServices(ServiceRegistry& registry, const VadavuvConfig& config);

// An integration's display name for the account card.
QString integrationDisplayName(const QString& name);

}  // namespace vadavuv::app
