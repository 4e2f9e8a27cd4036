#include "support/duckdb_test_support.h"

#include "data/duckdb/continuous_hr/continuous_hr_samples.h"
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/duckdb/met/met_samples.h"
#include "data/duckdb/steps/step_samples.h"
#include "dependency_injection/service_registry.h"
#include "generic_period/generic_period_save.h"

namespace vadavuv::duck::testing {
namespace {

using generic_period::GenericPeriodEntity;
using generic_period::GenericPeriodType;

QDateTime local(int h, int m) { return QDateTime(QDate(2024, 5, 4), QTime(h, m), Qt::LocalTime); }

class ContinuousSeriesTest : public RegisteredDuckDBFixture {
 protected:
  void SetUp() override {
    RegisteredDuckDBFixture::SetUp();
    DuckDBProfiler::setConsoleSink([this](const QString& l) { console_ << l; });
  }
  void TearDown() override {
    DuckDBProfiler::setConsoleSink(nullptr);
    RegisteredDuckDBFixture::TearDown();
  }
  QStringList console_;
};

TEST_F(ContinuousSeriesTest, HeartRateUpsertReplacesValueAndReadsBackInTimeOrder) {
  ContinuousHrData day{{{local(10, 1), 61}, {local(10, 0), 60}}, QDate(2024, 5, 4), QStringLiteral("polar")};
  saveContinuousHrSamples({day});
  day.data[local(10, 0)] = 65;
  saveHrSamples({day});
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 2);
  const auto rows = getHrSamplesForRange(local(10, 0), local(10, 1), QStringLiteral("polar"));
  ASSERT_EQ(rows.size(), 1u);  // the upper bound is exclusive
  EXPECT_EQ(rows[0].integration, QStringLiteral("polar"));
  EXPECT_EQ(rows[0].timestamp, local(10, 0));
  EXPECT_EQ(toInt(rows[0].value), 65);
  EXPECT_TRUE(console_.last().startsWith(QStringLiteral("⏱️  [HR Samples] DuckDB: ")));
  EXPECT_TRUE(console_.last().endsWith(QStringLiteral("(1 samples)")));
  // Stored as the UTC instant: 10:00 in Helsinki is 07:00 UTC.
  auto r = service_->getConnection()->query(QStringLiteral("SELECT strftime(MIN(timestamp), '%H:%M') FROM hr_samples"));
  EXPECT_EQ(toText(r.rows[0][0]), QStringLiteral("07:00"));
}

TEST_F(ContinuousSeriesTest, HeartRateWriteFailureIsRaisedAndStoresNothing) {
  ContinuousHrData day{{{local(10, 0), 60}, {local(10, 1), 400}}, QDate(2024, 5, 4), QStringLiteral("oura")};
  EXPECT_ANY_THROW(saveHrSamples({day}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 0);
}

TEST_F(ContinuousSeriesTest, GenericPeriodRoutesAndTruncates) {
  const std::vector<GenericPeriodEntity> samples = {
      {local(9, 0), 71.9, GenericPeriodType::heartRate, 0},
      {local(9, 0), 12.7, GenericPeriodType::steps, 0},
      {local(9, 0), 1.5, GenericPeriodType::met, 0},
      {local(9, 1), 2.5, GenericPeriodType::met, 1},
      {local(9, 0), 80.0, GenericPeriodType::heartRate, 9},  // unknown code: stored under 6
  };
  generic_period::saveGenericPeriod(samples);
  generic_period::saveGenericPeriod(samples);  // repeated sync leaves one row per key
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT hr FROM hr_samples WHERE source = 0")), 71);
  EXPECT_EQ(count(QStringLiteral("SELECT steps FROM step_samples")), 12);
  EXPECT_EQ(getHrSamplesForRange(local(0, 0), local(23, 0), QStringLiteral("unknown")).size(), 1u);
  // Only Polar points come back from the step and MET readers.
  const auto met = getMetSamplesForRange(local(0, 0), local(23, 0));
  ASSERT_EQ(met.size(), 1u);
  EXPECT_DOUBLE_EQ(*toDouble(met[0].value), 1.5);
  EXPECT_EQ(getStepSamplesForRange(local(0, 0), local(23, 0)).size(), 1u);
}

TEST_F(ContinuousSeriesTest, MetOnlyListWritesOnlyMet) {
  generic_period::saveGenericPeriod({{local(9, 0), 1.5, GenericPeriodType::met, 0}});
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM met_samples")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM step_samples")), 0);
}

TEST_F(ContinuousSeriesTest, StepWriteFailureIsOnlyLogged) {
  EXPECT_NO_THROW(saveStepSamples({{QStringLiteral("polar"), local(9, 0), 70000.0}}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM step_samples")), 0);
}

TEST(ContinuousSeriesWithoutServiceTest, ReadsAreEmptyAndWritesSkip) {
  ServiceRegistry::instance().remove<DuckDBService>();
  EXPECT_TRUE(getHrSamplesForRange(local(0, 0), local(23, 0), QStringLiteral("polar")).empty());
  EXPECT_TRUE(getStepSamplesForRange(local(0, 0), local(23, 0)).empty());
  EXPECT_NO_THROW(generic_period::saveGenericPeriod({{local(9, 0), 60, GenericPeriodType::heartRate, 0}}));
}

}  // namespace
}  // namespace vadavuv::duck::testing
