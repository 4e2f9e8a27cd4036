// Integrations › Intervals.icu with a keyring that takes its time (each read is a `secret-tool`
// run): the window goes on answering the user meanwhile, and the page shows the stored key once
// the keyring answers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "integrations/intervals/intervals_api_client.h"
#include "integrations/screens/integration_connection_status_card.h"
#include "platform/secure_credential_store.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// Holds every read of the Intervals.icu entries until released. A read on the window's thread is
// counted and answered at once, so the fault shows as a count instead of a hung test.
class SlowKeyring : public platform::InMemoryCredentialStore {
 public:
  SlowKeyring() : platform::InMemoryCredentialStore(false) {}

  Result<std::optional<QString>, QString> read(const QString& key) override {
    const bool intervals = key == integrations::IntervalsCredentialsStorage::apiKeyEntry() ||
                           key == integrations::IntervalsCredentialsStorage::athleteIdEntry();
    if (intervals) {
      if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        ++onWindowThread;
      } else {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::minutes(2), [this] { return open_; });
      }
    }
    return InMemoryCredentialStore::read(key);
  }
  void release() {
    std::lock_guard lock(mutex_);
    open_ = true;
    released_.notify_all();
  }

  std::atomic_int onWindowThread{0};

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool open_ = false;
};

class IntervalsKeyringJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(IntervalsKeyringJourney, TheWindowAnswersWhileTheKeyringIsSlow) {
  JourneyDriver app(GetParam());
  auto keyring = std::make_shared<SlowKeyring>();
  ASSERT_TRUE(keyring->write(integrations::IntervalsCredentialsStorage::apiKeyEntry(), "key-1").isSuccess());
  ASSERT_TRUE(keyring->write(integrations::IntervalsCredentialsStorage::athleteIdEntry(), "i12345").isSuccess());
  // A step that fails before the release still lets the held reads end.
  struct ReleaseAtEnd {
    SlowKeyring* keyring;
    ~ReleaseAtEnd() { keyring->release(); }
  } releaseAtEnd{keyring.get()};
  app.objects().useKeyring(keyring);

  // Start-up asks the keyring for the key; the window comes up without waiting for it.
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Integrations"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Integrations"}));
  }
  ASSERT_TRUE(app.click("integrationRow_intervals"));
  app.settle();
  auto card = [&] { return app.first<integrations::IntegrationConnectionStatusCard>(); };
  ASSERT_TRUE(card());
  EXPECT_NE(card()->titleText(), "Connected");

  keyring->release();
  ASSERT_TRUE(app.waitFor([&] { return card() && card()->titleText() == "Connected"; }))
      << (card() ? card()->titleText().toStdString() : std::string("no status card"));
  EXPECT_EQ(keyring->onWindowThread.load(), 0) << "the window's thread waited for the keyring";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, IntervalsKeyringJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
