/*
 * Checks that the demo mode switch in the configuration decides which authentication repository is
 * registered, and how sign-in then behaves. Both tests register the backend services, start the
 * notifier through the fixture and sign in with the same valid account against a local fake
 * backend. With the switch on, the sign-in is refused and the fake sees no request; with it off,
 * the sign-in succeeds. Results arrive through callbacks, so the tests pump events until one is
 * there.
 */
#include <gtest/gtest.h>

#include "authentication/auth_notifier.h"
#include "authentication/repository/demo_auth_repository.h"
#include "authentication/repository/hosted_auth_repository.h"
#include "vadavuv_app/app_services.h"
#include "platform/secure_credential_store.h"
#include "support/event_driving.h"
#include "support/fake_vadavuv_backend.h"
#include "vadavuv_app/backend_services.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_config/vadavuv_config.h"

namespace vadavuv::app {
namespace {

using test::pumpUntil;

class DemoModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake has to be running before config() asks it for its addresses.
    ASSERT_TRUE(fake.start());
    fake.addAccount("maija@example.com", "secret-1", "Maija");
    appServices().platform.keyring = std::make_shared<platform::InMemoryCredentialStore>(false);
  }
  // Both addresses lead to the fake even in demo mode, so a request sent by mistake would be
  // recorded there and fail the test.
  VadavuvConfig config(bool demo) const {
    VadavuvConfig c = VadavuvConfig::defaults();
    c.apiBaseUrl = fake.backendUrl().toString();
    c.authServiceUrl = fake.signInUrl().toString();
    c.demoMode = demo;
    return c;
  }
  // Call after registerBackendServices. The notifier is read from the services once its
  // initialization has been started, and events are pumped until it reports being ready.
  std::shared_ptr<authentication::AuthNotifier> startSignIn() {
    auto startup = appServices().seams.authentication;
    startup->initializeAuthNotifier();
    auto notifier = appServices().backend.authNotifier;
    // An ASSERT cannot be used here, because it returns void from a function that has a return
    // value.
    EXPECT_TRUE(pumpUntil([&] { return notifier->isInitialized(); }));
    return notifier;
  }

  testing::StartupEnvironment env;
  test::FakeVadavuvBackend fake;
};

// The switch picks the demo account: start-up asks no service, a sign-in with a valid account is
// refused with the demo text, and a sign-out still reaches listeners as one signed-out change.
TEST_F(DemoModeTest, TheSwitchGivesAnAccountThatRefusesEverySignIn) {
  registerBackendServices(appServices(), config(true));
  auto repository = appServices().backend.authRepository;
  ASSERT_TRUE(dynamic_cast<authentication::DemoAuthRepository*>(repository.get()));
  auto notifier = startSignIn();
  EXPECT_FALSE(notifier->userInfo());

  // Empty until the callback runs, which keeps "no answer yet" apart from a refusal.
  std::optional<Result<authentication::AuthResponse, QString>> signedIn;
  notifier->signInWithEmailAndPassword("maija@example.com", "secret-1",
                                       [&](Result<authentication::AuthResponse, QString> r) { signedIn = r; });
  ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
  ASSERT_TRUE(signedIn->isFailure());
  EXPECT_EQ(signedIn->error(), "Authentication is disabled in demo mode");
  EXPECT_FALSE(notifier->userInfo());

  const auto refreshed = repository->refreshSession();
  ASSERT_TRUE(refreshed.isFailure());
  EXPECT_EQ(refreshed.error(), "Authentication is disabled in demo mode");
  // Signing up reports the refusal by throwing, while refreshing above returns it as a failed
  // result.
  EXPECT_THROW(repository->signUp("new@example.com", "secret-2"), authentication::AuthException);
  EXPECT_FALSE(repository->getCurrentSession());
  EXPECT_FALSE(repository->getCurrentToken());
  EXPECT_TRUE(repository->isSessionExpired());
  // A new listener gets nothing from before it.
  EXPECT_FALSE(repository->lastAuthStateChange());

  // The listener connects after the refused calls, so the single change counted below comes from
  // the sign-out.
  std::vector<authentication::AuthStateChange> changes;
  QObject::connect(repository.get(), &authentication::AuthRepository::authStateChanged,
                   [&](const authentication::AuthStateChange& c) { changes.push_back(c); });
  EXPECT_TRUE(repository->signOut().isSuccess());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].event, authentication::AuthChangeEvent::signedOut);
  EXPECT_FALSE(changes[0].session);

  // Checked last, so it covers start-up, the refused calls and the sign-out together.
  EXPECT_TRUE(fake.backend().requests().empty());
  EXPECT_TRUE(fake.signIn().requests().empty());
}

// The account and password are those refused in demo mode, so the switch alone accounts for the
// different outcome.
TEST_F(DemoModeTest, OffTheHostedAccountSignsIn) {
  registerBackendServices(appServices(), config(false));
  auto repository = appServices().backend.authRepository;
  ASSERT_TRUE(dynamic_cast<authentication::HostedAuthRepository*>(repository.get()));
  auto notifier = startSignIn();
  std::optional<Result<authentication::AuthResponse, QString>> signedIn;
  notifier->signInWithEmailAndPassword("maija@example.com", "secret-1",
                                       [&](Result<authentication::AuthResponse, QString> r) { signedIn = r; });
  ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
  EXPECT_TRUE(signedIn->isSuccess());
}

}  // namespace
}  // namespace vadavuv::app
