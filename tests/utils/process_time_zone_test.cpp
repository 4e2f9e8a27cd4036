/*
 * Checks that pinProcessTimeZone() fills in TZ when it is unset, without moving any of the sampled
 * local times, and leaves a TZ that is already set alone. The cases write the process's own TZ, so
 * the fixture saves it before a case and puts it back after.
 */
#include "utils/process_time_zone.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>

#include <ctime>

namespace vadavuv {
namespace {

// Puts the test runner's TZ back whatever the case did with it.
class ProcessTimeZoneTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (hadZone_) {
      qputenv("TZ", before_);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }
  QByteArray before_ = qgetenv("TZ");
  // qgetenv gives an empty array both for an unset TZ and for an empty one, so this flag tells
  // which of the two to restore.
  bool hadZone_ = qEnvironmentVariableIsSet("TZ");
};

TEST_F(ProcessTimeZoneTest, AnUnsetZoneIsPinnedToTheSystemFileWithTheSameLocalTimes) {
  if (!QFileInfo::exists(QStringLiteral("/etc/localtime"))) GTEST_SKIP() << "no system zone file";
  qunsetenv("TZ");
  tzset();
  const QDateTime winter = QDateTime::fromSecsSinceEpoch(1'704'067'200);  // 2024-01-01 UTC
  const QDateTime summer = QDateTime::fromSecsSinceEpoch(1'719'792'000);  // 2024-07-01 UTC
  const int winterOffset = winter.toLocalTime().offsetFromUtc();
  const int summerOffset = summer.toLocalTime().offsetFromUtc();

  EXPECT_TRUE(pinProcessTimeZone());
  EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
  EXPECT_EQ(winter.toLocalTime().offsetFromUtc(), winterOffset);
  EXPECT_EQ(summer.toLocalTime().offsetFromUtc(), summerOffset);
  // The first call left TZ set, so the second finds nothing to pin.
  EXPECT_FALSE(pinProcessTimeZone()) << "pinned once";
}

TEST_F(ProcessTimeZoneTest, AZoneThatIsSetStaysEvenAnEmptyOne) {
  for (const char* zone : {"Europe/Helsinki", ""}) {
    qputenv("TZ", zone);
    tzset();
    EXPECT_FALSE(pinProcessTimeZone()) << zone;
    EXPECT_EQ(qgetenv("TZ"), QByteArray(zone));
  }
}

}  // namespace
}  // namespace vadavuv
