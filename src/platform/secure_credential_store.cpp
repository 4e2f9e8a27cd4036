/*
 * Keeps secrets either in the desktop keyring, by running secret-tool, or in a map in memory, and
 * chooses between the two when the process's store is first needed. The keyring side translates
 * each operation into one program run and reads the outcome from the exit code and standard error.
 * Failures come back as text in the Result for the caller to show. The chosen store stays in a
 * static behind a mutex until it is replaced.
 */
#include "platform/secure_credential_store.h"

#include "platform/process_runner.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::platform {
namespace {

const QString kSecretTool = QStringLiteral("secret-tool");

// Picks the most telling text: the runner's own error when the program did not finish, else its
// standard error, else the bare code, such as "exit code 3".
QString describeFailure(const ProcessResult& result) {
  if (!result.finished) return result.errorText;
  QString text = result.standardError.trimmed();
  if (text.isEmpty()) text = QStringLiteral("exit code ") + QString::number(result.exitCode);
  return text;
}

}  // namespace

SecretToolCredentialStore::SecretToolCredentialStore(std::shared_ptr<ProcessRunner> runner, QString service)
    : runner_(std::move(runner)), service_(std::move(service)) {}

Result<std::optional<QString>, QString> SecretToolCredentialStore::read(const QString& key) {
  const ProcessResult result =
      runner_->run(kSecretTool, {QStringLiteral("lookup"), QStringLiteral("service"), service_, QStringLiteral("key"), key});
  // The output is handed on untrimmed, since spaces or line ends may belong to the secret.
  if (result.finished && result.exitCode == 0) return Success<std::optional<QString>>{result.standardOutput};
  // secret-tool answers a missing item with exit code 1 and nothing on standard error.
  if (result.finished && result.exitCode == 1 && result.standardError.trimmed().isEmpty())
    return Success<std::optional<QString>>{std::nullopt};
  return Failure<QString>{QStringLiteral("Failed to read credential: ") + describeFailure(result)};
}

Result<void, QString> SecretToolCredentialStore::write(const QString& key, const QString& secret) {
  // The service and key attributes identify the item, so they must stay the same here, in read()
  // and in remove(); a change in one place would leave stored secrets unfound.
  const ProcessResult result = runner_->run(
      kSecretTool,
      {QStringLiteral("store"), QStringLiteral("--label=Vadavuv ") + key, QStringLiteral("service"), service_,
       QStringLiteral("key"), key},
      secret.toUtf8());
  if (result.succeeded()) return success();
  return Failure<QString>{QStringLiteral("Failed to store credential: ") + describeFailure(result)};
}

Result<void, QString> SecretToolCredentialStore::remove(const QString& key) {
  const ProcessResult result =
      runner_->run(kSecretTool, {QStringLiteral("clear"), QStringLiteral("service"), service_, QStringLiteral("key"), key});
  // clear of a missing item also ends with exit code 1 and no message.
  if (result.succeeded() || (result.finished && result.exitCode == 1 && result.standardError.trimmed().isEmpty()))
    return success();
  return Failure<QString>{QStringLiteral("Failed to delete credential: ") + describeFailure(result)};
}

Result<std::optional<QString>, QString> InMemoryCredentialStore::read(const QString& key) {
  std::lock_guard lock(mutex_);
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return Success<std::optional<QString>>{std::nullopt};
  return Success<std::optional<QString>>{it->second};
}

Result<void, QString> InMemoryCredentialStore::write(const QString& key, const QString& secret) {
  bool warn = false;
  {
    std::lock_guard lock(mutex_);
    secrets_[key] = secret;
    // Sets both flags at once: warned_ silences later writes, and the local warn carries the
    // decision out of the lock, so that logging happens without holding it.
    if (warnOnWrite_ && !warned_) warn = warned_ = true;
  }
  if (warn) getLogger().warning("No secure credential store available; credentials are kept for this run only");
  return success();
}

Result<void, QString> InMemoryCredentialStore::remove(const QString& key) {
  std::lock_guard lock(mutex_);
  secrets_.erase(key);
  return success();
}

std::shared_ptr<SecureCredentialStore> createDefaultCredentialStore(std::shared_ptr<ProcessRunner> runner) {
  // Checked once, when the store is made: secret-tool installed later is not noticed by a store
  // already in use. A null runner leads to the in-memory store.
  if (runner && !isTestEnvironment() && runner->isAvailable(kSecretTool))
    return std::make_shared<SecretToolCredentialStore>(std::move(runner));
  if (!isTestEnvironment())
    getLogger().warning("secret-tool not found; credentials will not be kept between runs");
  return std::make_shared<InMemoryCredentialStore>(!isTestEnvironment());
}

namespace {

std::mutex& credentialStoreMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<SecureCredentialStore>& currentCredentialStore() {
  static std::shared_ptr<SecureCredentialStore> store;
  return store;
}

}  // namespace

std::shared_ptr<SecureCredentialStore> secureCredentialStore() {
  std::lock_guard lock(credentialStoreMutex());
  auto& store = currentCredentialStore();
  // processRunner() takes its own mutex while this one is held. Code that holds the runner's mutex
  // must therefore not call back into here, or the two could deadlock.
  if (!store) store = createDefaultCredentialStore(processRunner());
  return store;
}

void setSecureCredentialStore(std::shared_ptr<SecureCredentialStore> store) {
  std::lock_guard lock(credentialStoreMutex());
  currentCredentialStore() = std::move(store);
}

}  // namespace vadavuv::platform
