#pragma once

#include <memory>

#include "authentication/auth_notifier.h"
#include "authentication/repository/hosted_auth_repository.h"
#include "http/backend_client.h"
#include "http/request_log.h"
#include "platform/secure_credential_store.h"
#include "support/fake_vadavuv_backend.h"

namespace vadavuv::authentication::testing {

// A keyring that keeps its secrets in memory but says it persists (the desktop's keyring as the
// sign-in code sees it); `writes` counts what reached it.
class KeyringLikeStore : public platform::InMemoryCredentialStore {
 public:
  KeyringLikeStore() : platform::InMemoryCredentialStore(false) {}
  bool persistsBetweenRuns() const override { return true; }
};

// The real client, repository and notifier over the fake backend and sign-in service.
struct SignInStack {
  explicit SignInStack(test::FakeVadavuvBackend& fake,
                       std::shared_ptr<platform::SecureCredentialStore> store = std::make_shared<KeyringLikeStore>())
      : credentials(std::move(store)) {
    http::BackendClientOptions signInOptions;
    signInOptions.baseUrl = fake.signInUrl();
    hosted = std::make_shared<HostedAuthClient>(signInOptions, QStringLiteral("anon-key"));
    repository = std::make_shared<HostedAuthRepository>(hosted, credentials, [this] { return nowSeconds; });
    http::BackendClientOptions backendOptions;
    backendOptions.baseUrl = fake.backendUrl();
    backend = std::make_shared<http::BackendClient>(backendOptions, repository, log);
    notifier = std::make_shared<AuthNotifier>(repository, backend, [this] { return now; });
  }

  qint64 nowSeconds = QDateTime::currentSecsSinceEpoch();
  QDateTime now = QDateTime::currentDateTime();
  std::shared_ptr<platform::SecureCredentialStore> credentials;
  std::shared_ptr<http::RequestLogProvider> log = std::make_shared<http::RequestLogProvider>();
  std::shared_ptr<HostedAuthClient> hosted;
  std::shared_ptr<HostedAuthRepository> repository;
  std::shared_ptr<http::BackendClient> backend;
  std::shared_ptr<AuthNotifier> notifier;
};

}  // namespace vadavuv::authentication::testing
