/*
 * Checks the credential stores without starting a real secret-tool: a fake runner records each
 * call and answers with a prepared result. The lookup cases keep one store and swap the responder,
 * which shows how exit code and error text together become a value, an absent entry or a failure.
 * The remaining tests cover the in-memory store, the default choice under the test runner and the
 * replaceable process-wide store.
 */
#include "platform/secure_credential_store.h"

#include <gtest/gtest.h>

#include "platform/fake_process_runner.h"

namespace vadavuv::platform {
namespace {

ProcessResult exited(int code, QString out = {}, QString err = {}) {
  ProcessResult r;
  r.finished = true;
  r.exitCode = code;
  r.standardOutput = std::move(out);
  r.standardError = std::move(err);
  return r;
}

TEST(SecretToolCredentialStore, SecretTravelsOnStandardInputOnly) {
  auto runner = std::make_shared<FakeProcessRunner>();
  SecretToolCredentialStore store(runner);
  ASSERT_TRUE(store.write("http_api_password", "p4ss; $(word)").isSuccess());
  const auto calls = runner->calls();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].program, "secret-tool");
  EXPECT_EQ(calls[0].arguments.first(), "store");
  EXPECT_TRUE(calls[0].arguments.contains("http_api_password"));
  // Other local processes may be able to see a command line, so not even a fragment of the secret
  // may appear in an argument.
  for (const QString& argument : calls[0].arguments) EXPECT_FALSE(argument.contains("p4ss"));
  // The shell characters arrive byte for byte, with no quoting and no added newline.
  EXPECT_EQ(calls[0].standardInput, QByteArray("p4ss; $(word)"));
}

TEST(SecretToolCredentialStore, LookupResults) {
  auto runner = std::make_shared<FakeProcessRunner>();
  SecretToolCredentialStore store(runner);

  runner->setResponder([](const FakeProcessRunner::Call&) { return exited(0, "s3cret"); });
  auto found = store.read("key");
  ASSERT_TRUE(found.isSuccess());
  EXPECT_EQ(found.value(), QString("s3cret"));
  // The first "key" is the attribute's name, the second the value given to read().
  EXPECT_EQ(runner->calls().last().arguments,
            (QStringList{"lookup", "service", "vadavuv", "key", "key"}));

  // Exit code 1 with no error text means there is no such entry: read succeeds with nullopt, and
  // removing it succeeds too.
  runner->setResponder([](const FakeProcessRunner::Call&) { return exited(1); });
  auto missing = store.read("key");
  ASSERT_TRUE(missing.isSuccess());
  EXPECT_EQ(missing.value(), std::nullopt);
  EXPECT_TRUE(store.remove("key").isSuccess());

  // The exit code is again 1, so only the text on standard error tells a broken keyring from an
  // absent entry.
  runner->setResponder([](const FakeProcessRunner::Call&) { return exited(1, {}, "Cannot autolaunch D-Bus"); });
  auto broken = store.read("key");
  ASSERT_TRUE(broken.isFailure());
  EXPECT_TRUE(broken.error().contains("Cannot autolaunch D-Bus"));
  EXPECT_TRUE(store.write("key", "v").isFailure());
  EXPECT_TRUE(store.remove("key").isFailure());

  runner->setResponder([](const FakeProcessRunner::Call&) { return ProcessResult{}; });
  EXPECT_TRUE(store.read("key").isFailure());
}

TEST(InMemoryCredentialStore, RoundTripAndDelete) {
  InMemoryCredentialStore store(false);
  EXPECT_EQ(store.read("a").value(), std::nullopt);
  ASSERT_TRUE(store.write("a", "1").isSuccess());
  EXPECT_EQ(store.read("a").value(), QString("1"));
  ASSERT_TRUE(store.remove("a").isSuccess());
  EXPECT_EQ(store.read("a").value(), std::nullopt);
  EXPECT_TRUE(store.remove("never").isSuccess());
}

TEST(DefaultCredentialStore, TestRunnerNeverUsesTheKeyring) {
  auto runner = std::make_shared<FakeProcessRunner>();
  // With secret-tool listed as available, an empty call list cannot be put down to a missing
  // program.
  runner->setAvailablePrograms({"secret-tool"});
  auto store = createDefaultCredentialStore(runner);
  ASSERT_TRUE(store->write("k", "v").isSuccess());
  EXPECT_TRUE(runner->calls().isEmpty());
  EXPECT_NE(dynamic_cast<InMemoryCredentialStore*>(store.get()), nullptr);
}

TEST(SecureCredentialStoreAccess, ProcessStoreCanBeReplaced) {
  auto memory = std::make_shared<InMemoryCredentialStore>(false);
  setSecureCredentialStore(memory);
  EXPECT_EQ(secureCredentialStore(), memory);
  // Null drops the replacement, so the next access yields a default store and later tests do not
  // share this one.
  setSecureCredentialStore(nullptr);
  EXPECT_NE(secureCredentialStore(), memory);
  EXPECT_NE(dynamic_cast<InMemoryCredentialStore*>(secureCredentialStore().get()), nullptr);
}

}  // namespace
}  // namespace vadavuv::platform
