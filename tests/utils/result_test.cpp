/*
 * Builds Result values from Success, success() and Failure, and checks that the kind and the
 * payload survive. They are read back through when(), which runs one of two handlers and returns
 * what it returned, or through value() and error().
 */
#include "utils/result.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace vadavuv {
namespace {

struct SaveFailure {
  QString message;
};

// Zero is a failure like any negative number; -3 gives the text "Failed to parse: -3".
Result<int, QString> parsePositive(int value) {
  if (value > 0) return Success{value};
  return Failure{"Failed to parse: " + QString::number(value)};
}

TEST(Result, WhenOnFailureCallsOnlyTheFailureHandler) {
  int successCalls = 0;
  const QString out = parsePositive(-3).when(
      [&](int) {
        ++successCalls;
        return QString("success");
      },
      [](const QString& error) { return error; });
  EXPECT_EQ(successCalls, 0);
  EXPECT_EQ(out, "Failed to parse: -3");
}

TEST(Result, WhenOnVoidSuccessCallsTheSuccessHandlerOnce) {
  Result<void, SaveFailure> saved = success();
  int calls = 0;
  // The handler returns true on its first call only, so its result and the counter both depend on
  // a single call.
  const bool ok = saved.when([&] { return ++calls == 1; }, [](const SaveFailure&) { return false; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(saved.isSuccess());
  EXPECT_FALSE(saved.isFailure());
}

TEST(Result, KindsCarryTheirPayloadsEvenWhenBothTypesAreTexts) {
  // With QString on both sides the payload's type cannot tell the kind; the Success or Failure
  // wrapper does.
  Result<QString, QString> ok = Success{QString("value")};
  Result<QString, QString> failed = Failure{QString("error")};
  ASSERT_TRUE(ok.isSuccess());
  EXPECT_EQ(ok.value(), "value");
  ASSERT_TRUE(failed.isFailure());
  EXPECT_EQ(failed.error(), "error");

  Result<QStringList, QString> rows = Success{QStringList{"a", "b"}};
  EXPECT_EQ(rows.value().size(), 2);
  Result<void, SaveFailure> typed = Failure{SaveFailure{"Failed to save dashboard: disk full"}};
  EXPECT_EQ(typed.error().message, "Failed to save dashboard: disk full");
}

TEST(Result, HandlersMayReturnAnotherResult) {
  // Both lambdas name their return type, since Success and Failure would otherwise be deduced as
  // two different types.
  auto doubled = parsePositive(4).when([](int v) -> Result<int, QString> { return Success{v * 2}; },
                                       [](const QString& e) -> Result<int, QString> { return Failure{e}; });
  ASSERT_TRUE(doubled.isSuccess());
  EXPECT_EQ(doubled.value(), 8);
}

}  // namespace
}  // namespace vadavuv
