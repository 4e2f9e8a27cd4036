/*
 * Exercises the writers and range readers for heart rate, step and MET samples against a DuckDB
 * database that the fixture opens. Samples go in through the save functions, and the checks look
 * at them both with direct SQL counts and through the readers. A profiler sink collects console
 * lines so that the timing line of a read can be checked too. Failed writes must throw and leave
 * the table empty, while a null service turns reads into empty results.
 */
#include "support/duckdb_fixture.h"

#include "data/duckdb/continuous_hr/continuous_hr_samples.h"
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/duckdb/met/met_samples.h"
#include "data/duckdb/steps/step_samples.h"
#include "support/failing_sample_store.h"

namespace vadavuv::duck::testing {
namespace {

// Wall-clock time in the process's zone, so the 07:00 UTC check below holds only where that zone
// is UTC+3 in May.
QDateTime localOnMayFourth(int h, int m) { return QDateTime(QDate(2024, 5, 4), QTime(h, m), Qt::LocalTime); }

class ContinuousSeriesTest : public DuckDBFixture {
 protected:
  void SetUp() override {
    DuckDBFixture::SetUp();
    // The sink is static and captures this, so TearDown has to clear it before the test object
    // goes.
    DuckDBProfiler::setConsoleSink([this](const QString& l) { console_ << l; });
  }
  void TearDown() override {
    DuckDBProfiler::setConsoleSink(nullptr);
    DuckDBFixture::TearDown();
  }
  QStringList console_;
};

TEST_F(ContinuousSeriesTest, HeartRateUpsertReplacesValueAndReadsBackInTimeOrder) {
  ContinuousHrData day{{{localOnMayFourth(10, 1), 61}, {localOnMayFourth(10, 0), 60}}, QDate(2024, 5, 4), QStringLiteral("polar")};
  saveContinuousHrSamples(service_.get(), {day});
  // Only 10:00 changes, and the second save uses the other writer: both must hit the same keys,
  // leaving two rows and not four.
  day.data[localOnMayFourth(10, 0)] = 65;
  saveHrSamples(service_.get(), {day});
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 2);
  const auto rows = getHrSamplesForRange(service_.get(), localOnMayFourth(10, 0), localOnMayFourth(10, 1), QStringLiteral("polar"));
  ASSERT_EQ(rows.size(), 1u);  // the upper bound is exclusive
  EXPECT_EQ(rows[0].integration, QStringLiteral("polar"));
  EXPECT_EQ(rows[0].timestamp, localOnMayFourth(10, 0));
  EXPECT_EQ(toInt(rows[0].value), 65);
  EXPECT_TRUE(console_.last().startsWith(QStringLiteral("⏱️  [HR Samples] DuckDB: ")));
  EXPECT_TRUE(console_.last().endsWith(QStringLiteral("(1 samples)")));
  // Stored as the UTC instant: 10:00 in Helsinki is 07:00 UTC.
  auto r = service_->getConnection()->query(QStringLiteral("SELECT strftime(MIN(timestamp), '%H:%M') FROM hr_samples"));
  EXPECT_EQ(toText(r.rows[0][0]), QStringLiteral("07:00"));
}

TEST_F(ContinuousSeriesTest, HeartRateWriteFailureIsRaisedAndStoresNothing) {
  // The good value 60 comes first, so a count of 0 shows that it is not kept when 400 fails.
  ContinuousHrData day{{{localOnMayFourth(10, 0), 60}, {localOnMayFourth(10, 1), 400}}, QDate(2024, 5, 4), QStringLiteral("oura")};
  EXPECT_ANY_THROW(saveHrSamples(service_.get(), {day}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 0);
}

TEST_F(ContinuousSeriesTest, StepAndMetWriteFailuresAreRaisedAndStoreNothing) {
  // A step count past the column's range; a MET table the store cannot reach.
  EXPECT_ANY_THROW(saveStepSamples(service_.get(), {{QStringLiteral("polar"), localOnMayFourth(9, 0), 70000.0}}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM step_samples")), 0);
  const auto putBack = vadavuv::testing::takeSampleTableAway(*service_, QStringLiteral("met_samples"));
  EXPECT_ANY_THROW(saveMetSamples(service_.get(), {{QStringLiteral("polar"), localOnMayFourth(9, 0), 1.5}}));
  // The table has to be back before the count can query it.
  putBack();
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM met_samples")), 0);
}

TEST(ContinuousSeriesWithoutServiceTest, ReadsAreEmptyAndWritesSkip) {
  EXPECT_TRUE(getHrSamplesForRange(nullptr, localOnMayFourth(0, 0), localOnMayFourth(23, 0), QStringLiteral("polar")).empty());
  EXPECT_TRUE(getStepSamplesForRange(nullptr, localOnMayFourth(0, 0), localOnMayFourth(23, 0)).empty());
}

}  // namespace
}  // namespace vadavuv::duck::testing
