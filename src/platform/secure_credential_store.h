#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "utils/result.h"

namespace vadavuv::platform {

class ProcessRunner;

// Secrets by key (passwords, API keys). Implementations never keep them in a plain file.
class SecureCredentialStore {
 public:
  virtual ~SecureCredentialStore() = default;
  // Nothing when the key holds no secret; Failure when the store could not be asked.
  virtual Result<std::optional<QString>, QString> read(const QString& key) = 0;
  virtual Result<void, QString> write(const QString& key, const QString& secret) = 0;
  // Deleting a missing key succeeds.
  virtual Result<void, QString> remove(const QString& key) = 0;
  // Whether what is written is still there after the process ends (a keyring, not memory).
  virtual bool persistsBetweenRuns() const { return true; }
};

// The desktop keyring (Secret Service) through the `secret-tool` program. The secret travels on
// the program's standard input, never in its arguments.
class SecretToolCredentialStore : public SecureCredentialStore {
 public:
  explicit SecretToolCredentialStore(std::shared_ptr<ProcessRunner> runner,
                                     QString service = QStringLiteral("vadavuv"));

  Result<std::optional<QString>, QString> read(const QString& key) override;
  Result<void, QString> write(const QString& key, const QString& secret) override;
  Result<void, QString> remove(const QString& key) override;

 private:
  std::shared_ptr<ProcessRunner> runner_;
  QString service_;
};

// Secrets for the life of the process only. Warns once, on the first write, that nothing persists.
class InMemoryCredentialStore : public SecureCredentialStore {
 public:
  explicit InMemoryCredentialStore(bool warnOnWrite = true) : warnOnWrite_(warnOnWrite) {}

  Result<std::optional<QString>, QString> read(const QString& key) override;
  Result<void, QString> write(const QString& key, const QString& secret) override;
  Result<void, QString> remove(const QString& key) override;
  bool persistsBetweenRuns() const override { return false; }

 private:
  std::mutex mutex_;
  std::map<QString, QString> secrets_;
  bool warnOnWrite_;
  bool warned_ = false;
};

// The keyring store when `secret-tool` is installed (and not under the test runner), else the
// in-memory store with a warning.
std::shared_ptr<SecureCredentialStore> createDefaultCredentialStore(std::shared_ptr<ProcessRunner> runner);

// The process's store, createDefaultCredentialStore over processRunner() on first use.
std::shared_ptr<SecureCredentialStore> secureCredentialStore();
// Replaces the process's store (tests); nullptr goes back to the default.
void setSecureCredentialStore(std::shared_ptr<SecureCredentialStore> store);

}  // namespace vadavuv::platform
