// The Intervals.icu page's keyring reads and writes (each a `secret-tool` run of up to 30 s) run
// off the window's thread; the page's state follows when the keyring answers.
#include <gtest/gtest.h>

#include <QThread>

#include <condition_variable>
#include <mutex>

#include "integrations/intervals/intervals_api_client.h"
#include "integrations/screens/integration_info_controller.h"
#include "integrations/screens/intervals_integration_info_controller.h"
#include "platform/secure_credential_store.h"
#include "support/event_driving.h"

namespace vadavuv::integrations {
namespace {

// A keyring that answers reads only once the test lets it, and notes the thread of every call.
class HeldKeyring : public platform::InMemoryCredentialStore {
 public:
  HeldKeyring() : platform::InMemoryCredentialStore(false) {}

  Result<std::optional<QString>, QString> read(const QString& key) override {
    note();
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return open_; });
    lock.unlock();
    return InMemoryCredentialStore::read(key);
  }
  Result<void, QString> remove(const QString& key) override {
    note();
    return InMemoryCredentialStore::remove(key);
  }
  void release() {
    std::lock_guard lock(mutex_);
    open_ = true;
    released_.notify_all();
  }
  std::vector<QThread*> threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  void note() {
    std::lock_guard lock(mutex_);
    threads_.push_back(QThread::currentThread());
  }
  std::mutex mutex_;
  std::condition_variable released_;
  bool open_ = false;
  std::vector<QThread*> threads_;
};

TEST(IntervalsKeyringThread, TheWindowsThreadNeverWaitsForTheKeyring) {
  auto keyring = std::make_shared<HeldKeyring>();
  ASSERT_TRUE(keyring->write(IntervalsCredentialsStorage::apiKeyEntry(), "key-1").isSuccess());
  ASSERT_TRUE(keyring->write(IntervalsCredentialsStorage::athleteIdEntry(), "i12345").isSuccess());
  auto services = std::make_shared<IntegrationScreenServices>();
  services->intervalsCredentials = std::make_shared<IntervalsCredentialsStorage>(keyring);
  services->intervalsClientOptions = std::make_shared<IntervalsClientOptions>();
  IntervalsIntegrationInfoController controller(services);
  controller.setToastContextForTesting([] { return nullptr; });

  // The keyring holds its answer, and still the call returns: the page says it is looking.
  controller.onInit();
  EXPECT_TRUE(controller.isLoading());
  EXPECT_FALSE(controller.isConnected());
  keyring->release();
  ASSERT_TRUE(test::pumpUntil([&] { return !controller.isLoading(); }));
  EXPECT_TRUE(controller.isConnected());
  EXPECT_EQ(controller.athleteId(), "i12345");
  EXPECT_FALSE(controller.storeError());

  controller.disconnect();
  EXPECT_TRUE(controller.isLoading());
  ASSERT_TRUE(test::pumpUntil([&] { return !controller.isLoading(); }));
  EXPECT_FALSE(controller.isConnected());
  EXPECT_FALSE(keyring->InMemoryCredentialStore::read(IntervalsCredentialsStorage::apiKeyEntry()).value());

  const std::vector<QThread*> threads = keyring->threads();
  EXPECT_GE(threads.size(), 3u);
  for (QThread* thread : threads) EXPECT_NE(thread, QThread::currentThread());
}

}  // namespace
}  // namespace vadavuv::integrations
