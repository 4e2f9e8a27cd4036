// A browser's "vadavuv://" return started as a second process reaches the running window's
// OAuth flow over the per-user channel.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "integrations/oauth/deep_link_handler.h"
#include "vadavuv_app/instance_channel.h"
#include "vadavuv_app/instance_windows.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/startup_fakes.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// The later start on a thread of its own, as another process would be.
HandOverOutcome handOverLinkFromALaterStart(const QString& name, const InstanceRequest& request) {
  HandOverOutcome outcome = HandOverOutcome::noAnswer;
  std::atomic<bool> done{false};
  std::thread later([&] {
    outcome = handOverToFirstInstance(name, request);
    done = true;
  });
  waitUntil([&] { return done.load(); }, 20000);
  later.join();
  return outcome;
}

TEST(DeepLinkHandOver, ALaterStartsLinkReachesTheRunningWindowsDeepLinks) {
  StartupEnvironment env;
  auto deepLinks = setOnce(appServices().integrations.deepLinks, std::make_shared<integrations::DeepLinkHandler>());
  std::vector<integrations::OAuthCallback> callbacks;
  QObject::connect(deepLinks.get(), &integrations::DeepLinkHandler::callbackReceived,
                   [&](const integrations::OAuthCallback& c) { callbacks.push_back(c); });
  const QString name = instanceServerName(env.dir.path()).value();
  InstanceChannel first(name);
  ASSERT_TRUE(first.listen());
  QWidget mainWindow;
  int served = 0;
  QObject::connect(&first, &InstanceChannel::requested, [&](const InstanceRequest& request) {
    serveInstanceRequest(request, &mainWindow);
    ++served;
  });

  const auto link = deepLinkArgument({"--verbose", "vadavuv://oauth/callback/oura?code=c1&state=s1"});
  ASSERT_TRUE(link);
  InstanceRequest request;
  request.kind = InstanceRequest::Kind::deepLink;
  request.link = link->toString();
  EXPECT_EQ(handOverLinkFromALaterStart(name, request), HandOverOutcome::delivered);
  ASSERT_TRUE(waitUntil([&] { return served == 1; }));
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].service, "oura");
  EXPECT_EQ(*callbacks[0].code, "c1");
  EXPECT_TRUE(mainWindow.isVisible());

  // Another scheme is refused by the channel itself, and the later start hears it as refused.
  request.link = QStringLiteral("https://example.com/?code=x");
  EXPECT_EQ(handOverLinkFromALaterStart(name, request), HandOverOutcome::refused);
  EXPECT_EQ(callbacks.size(), 1u);
  EXPECT_FALSE(deepLinkArgument({"--verbose", "https://example.com"}));
  appServices().integrations.deepLinks.reset();
}

}  // namespace
}  // namespace vadavuv::app
