// The sign-in objects of the run: made with the backend services, before the start-up sequence
// builds what holds them, and the same objects through the start-up, a sign-in and a sign-out.
#include <gtest/gtest.h>

#include "authentication/auth_notifier.h"
#include "authentication/auth_sign_in_state.h"
#include "integrations/base_sync.h"
#include "integrations/available_integrations.h"
#include "navigation/sign_in_state.h"
#include "support/event_driving.h"
#include "support/fake_vadavuv_backend.h"
#include "support/signal_count.h"
#include "vadavuv_app/backend_services.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_config/vadavuv_config.h"

namespace vadavuv::app {
namespace {

using test::pumpUntil;

// An absent list and an empty one both give an empty vector, so the signed-out checks below don't
// tell the two apart.
std::vector<QString> connectedNames(integrations::ConnectedIntegrationsSource& source) {
  std::vector<QString> names;
  if (const auto active = source.activeIntegrations())
    for (const auto& integration : *active) names.push_back(integration.name);
  return names;
}

TEST(SignInObjects, AreMadeBeforeTheStartUpAndOutliveASignOut) {
  testing::StartupEnvironment env;
  test::FakeVadavuvBackend fake;
  ASSERT_TRUE(fake.start());
  // The account's one integration is the name that the connected list must show after each sign-in
  // and lose after the sign-out.
  fake.addAccount("maija@example.com", "secret-1", "Maija").integrations = {"polar"};
  VadavuvConfig config = VadavuvConfig::defaults();
  config.apiBaseUrl = fake.backendUrl().toString();
  config.authServiceUrl = fake.signInUrl().toString();
  config.demoMode = false;
  AppServices& root = appServices();
  // Fills root.backend, so it has to run before the notifier and the sign-in state are read from
  // there.
  registerBackendServices(root, config);

  const auto notifier = root.backend.authNotifier;
  const std::shared_ptr<navigation::SignInState> state = root.backend.signIn;
  ASSERT_NE(notifier, nullptr) << "no sign-in notifier before the start-up";
  ASSERT_NE(state, nullptr) << "no sign-in state before the start-up";
  EXPECT_EQ(std::shared_ptr<navigation::SignInState>(root.backend.signIn), state);
  EXPECT_EQ(root.backend.signIn->services().notifier, notifier);

  // Built by the start-up's services step, before the notifier is initialised.
  registerIntegrationServices(root);
  auto dispatcher = root.integrations.dispatcher;
  // A provider that does nothing, so a polar run started by the sign-in would have nothing to
  // fetch.
  dispatcher->setProvider(integrations::IntegrationKind::polar,
                          [](const DateTimeRange&, integrations::ProviderRunContext&) {});
  auto connected = root.integrations.connected;
  EXPECT_TRUE(connectedNames(*connected).empty());

  // The start-up step must hand back the very notifier made above. A second one would leave the
  // state and the connected list bound to an object that nobody signs in on.
  EXPECT_EQ(root.seams.authentication->initializeAuthNotifier(), notifier);
  ASSERT_TRUE(pumpUntil([&] { return notifier->isInitialized(); }));
  EXPECT_FALSE(state->signedInUser());

  ::vadavuv::testing::SignalCount changes(state.get(), &navigation::SignInState::changed);
  std::optional<Result<authentication::AuthResponse, QString>> signedIn;
  // The callback writes into a local by reference, and the optional doubles as the flag that the
  // answer has come, which the next line waits for.
  notifier->signInWithEmailAndPassword("maija@example.com", "secret-1", [&](auto r) { signedIn = r; });
  ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
  ASSERT_TRUE(signedIn->isSuccess());
  ASSERT_TRUE(state->signedInUser());
  EXPECT_EQ(state->signedInUser()->email, "maija@example.com");
  EXPECT_EQ(connectedNames(*connected), std::vector<QString>{"polar"});

  state->signOut();
  ASSERT_TRUE(pumpUntil([&] { return !state->signedInUser(); }));
  // One change for the sign-in and one for the sign-out are the least expected; further signals in
  // between do no harm.
  EXPECT_GE(changes.count(), 2);
  EXPECT_TRUE(connectedNames(*connected).empty());
  // Cleared in place: the objects handed out stay the root's.
  EXPECT_EQ(root.backend.authNotifier, notifier);
  EXPECT_EQ(std::shared_ptr<navigation::SignInState>(root.backend.signIn), state);

  // A sign-in after the sign-out reaches what was built at the start.
  signedIn.reset();
  // The optional was emptied first. With the earlier result still in it, the wait below would end
  // at once and prove nothing about this sign-in.
  notifier->signInWithEmailAndPassword("maija@example.com", "secret-1", [&](auto r) { signedIn = r; });
  ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
  EXPECT_TRUE(state->signedInUser());
  EXPECT_EQ(connectedNames(*connected), std::vector<QString>{"polar"});
  // Runs stop while the environment and the fake backend still exist; both are destroyed when the
  // test returns.
  dispatcher->stopAll();
}

}  // namespace
}  // namespace vadavuv::app
