#include "features/sleep/sync/sleep_write_back.h"

#include "features/sleep/data/intervals_sleep_table.h"
#include "sync_fixture.h"

namespace vadavuv::sleep::testing {
namespace {

class SleepWriteBackTest : public SleepSyncTest {};

TEST_F(SleepWriteBackTest, IntervalsSleepIsUpsertedByDayAndKeepsItsFirstSyncTime) {
  const auto save = saveIntervalsSleepJson(*db_);
  save(Json{{"id", "2024-05-04"}, {"sleep_secs", 27000}, {"sleep_score", 80}});
  auto row = db_->from<IntervalsSleepEntity>().where("id", QString("2024-05-04")).getSingleOrNull();
  ASSERT_TRUE(row);
  EXPECT_EQ(*row->sleepScore, 80.0);
  EXPECT_FALSE(row->sleepQuality);
  EXPECT_EQ(row->date, QDateTime(QDate(2024, 5, 4), QTime(0, 0)));
  db_->execute("UPDATE intervals_sleeps SET synced_at = 1000");
  save(Json{{"id", "2024-05-04"}, {"sleep_secs", 28000}, {"avg_sleeping_hr", 51}, {"readiness", 7.5}});
  row = db_->from<IntervalsSleepEntity>().where("id", QString("2024-05-04")).getSingleOrNull();
  EXPECT_EQ(*row->sleepSecs, 28000);
  EXPECT_EQ(*row->avgSleepingHR, 51.0);
  EXPECT_FALSE(row->sleepScore);
  EXPECT_EQ(row->syncedAt.toSecsSinceEpoch(), 1000);
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_sleeps"), 1);

  for (const Json& bad : {Json{{"sleep_secs", 1}}, Json{{"id", 5}}, Json{{"id", "someday"}},
                          Json{{"id", "2024-05-05"}, {"sleep_quality", 2.5}}}) {
    EXPECT_THROW(save(bad), std::exception) << bad.dump();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_sleeps"), 1);
}

TEST_F(SleepWriteBackTest, TheSampleWritersTellWhetherTheNightWasStored) {
  const QString t0 = QString::number(QDateTime(QDate(2024, 5, 4), QTime(1, 0)).toMSecsSinceEpoch());
  struct Case {
    const char* heartRate;
    bool stored;
  };
  for (const Case& c : {Case{"50", true}, Case{"300", false}, Case{"\"x\"", true}}) {
    const QString hr = QStringLiteral("{\"%1\": %2}").arg(t0, QLatin1String(c.heartRate));
    EXPECT_EQ(duck::saveGarminSleepSamples(duck_.get(), "w-1", std::nullopt, std::nullopt, hr, std::nullopt), c.stored)
        << c.heartRate;
    EXPECT_EQ(duck::savePolarSleepSamples(duck_.get(), "2024-05-04", hr, std::nullopt, std::nullopt, std::nullopt),
              c.stored)
        << c.heartRate;
  }
  // No analytical store is nothing to keep in step with.
  EXPECT_TRUE(duck::saveOuraSleepSamples(nullptr, "o", QStringLiteral("1"), std::nullopt, std::nullopt,
                                         QDateTime::currentDateTime(), std::nullopt, 300.0, std::nullopt));
}

}  // namespace
}  // namespace vadavuv::sleep::testing
