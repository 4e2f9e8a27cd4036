// The notices the sign-in state leaves while the service cannot be reached: the Retry of "Cannot
// reach the service" brings the profile back and then the syncs run, as the notice promises.
#include <gtest/gtest.h>

#include "authentication/auth_notifier.h"
#include "common_components/notifications/notification_controller.h"
#include "integrations/base_sync.h"
#include "support/event_driving.h"
#include "support/fake_vadavuv_backend.h"
#include "vadavuv_app/backend_services.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_config/vadavuv_config.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;
using test::pumpUntil;

// The backend is up while the notifier initializes, down during the sign-in and up again before
// Retry is pressed, so the notice comes from the sign-in and the sync from the press.
TEST(BackendNotices, RetryOfTheUnreachableNoticeSyncsOnceTheProfileIsBack) {
  StartupEnvironment env;
  test::FakeVadavuvBackend fake;
  ASSERT_TRUE(fake.start());
  fake.addAccount("maija@example.com", "secret-1", "Maija").integrations = {"polar"};
  VadavuvConfig config = VadavuvConfig::beta();
  config.apiBaseUrl = fake.backendUrl().toString();
  config.authServiceUrl = fake.signInUrl().toString();
  config.demoMode = false;
  AppServices& root = appServices();
  registerBackendServices(root, config);
  registerIntegrationServices(root);
  auto dispatcher = root.integrations.dispatcher;
  QStringList runs;
  // An empty provider lets a polar run end without fetching anything; the test needs only the
  // runFinished signal that follows.
  dispatcher->setProvider(integrations::IntegrationKind::polar,
                          [](const DateTimeRange&, integrations::ProviderRunContext&) {});
  QObject::connect(dispatcher.get(), &integrations::SyncDispatcher::runFinished,
                   [&](const QString& name, bool) { runs << name; });
  auto notifier = std::static_pointer_cast<authentication::AuthNotifier>(
      root.seams.authentication->initializeAuthNotifier());
  ASSERT_TRUE(pumpUntil([&] { return notifier->isInitialized(); }));

  fake.backendDown = true;
  std::optional<Result<authentication::AuthResponse, QString>> signedIn;
  notifier->signInWithEmailAndPassword("maija@example.com", "secret-1", [&](auto r) { signedIn = r; });
  // This waits for the sign-in's answer, whether success or failure; the optional only marks that
  // the callback ran.
  ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
  auto notices = root.platform.notifications;
  // The result points into the notices' own list, so it is looked up afresh after each step that
  // may change that list.
  auto unreachable = [&]() -> const ui::components::NotificationItem* {
    for (const auto& item : notices->notifications())
      if (item.title == "Cannot reach the service") return &item;
    return nullptr;
  };
  ASSERT_TRUE(pumpUntil([&] { return unreachable() != nullptr; }));
  // With no profile and no run so far, a polar run seen later can only follow the Retry.
  EXPECT_FALSE(notifier->userInfo());
  EXPECT_TRUE(runs.isEmpty());

  fake.backendDown = false;
  const ui::components::NotificationItem* notice = unreachable();
  ASSERT_EQ(notice->actions.size(), 1u);
  EXPECT_EQ(notice->actions[0].label, "Retry");
  // The action is copied out first, because pressing it leads to the notice's removal and the
  // function would otherwise go with it.
  const auto retry = notice->actions[0].onPressed;
  retry();
  ASSERT_TRUE(pumpUntil([&] { return runs.contains("polar"); }));
  // Checked without a further wait: the profile has to be there by the time the polar run has
  // finished.
  EXPECT_TRUE(notifier->userInfo());
  // The answer took the notice away.
  EXPECT_EQ(unreachable(), nullptr);
}

}  // namespace
}  // namespace vadavuv::app
