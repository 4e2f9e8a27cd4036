/*
 * Checks that a mixed list of timed values is sorted by type into the heart rate, step and MET
 * tables. Each entry holds a time, a value, a type and a numeric source code; saveGenericPeriod
 * picks the table, cuts fractions where the column is whole and stores unknown codes as 6. Results
 * are checked with SQL and with the range readers, whose filters by source differ.
 */
#include "support/duckdb_fixture.h"

#include "data/duckdb/hr/hr_samples.h"
#include "data/duckdb/met/met_samples.h"
#include "data/duckdb/steps/step_samples.h"
#include "data/duckdb/generic_period/generic_period_save.h"

namespace vadavuv::duck::testing {
namespace {

using generic_period::GenericPeriodEntity;
using generic_period::GenericPeriodType;

QDateTime mayFourthAt(int h, int m) { return QDateTime(QDate(2024, 5, 4), QTime(h, m), Qt::LocalTime); }

class GenericPeriodSaveTest : public DuckDBFixture {};

TEST_F(GenericPeriodSaveTest, GenericPeriodRoutesAndTruncates) {
  // Fractions are cut and not rounded: 71.9 becomes 71 and 12.7 becomes 12, while MET keeps its
  // 1.5.
  const std::vector<GenericPeriodEntity> samples = {
      {mayFourthAt(9, 0), 71.9, GenericPeriodType::heartRate, 0},
      {mayFourthAt(9, 0), 12.7, GenericPeriodType::steps, 0},
      {mayFourthAt(9, 0), 1.5, GenericPeriodType::met, 0},
      {mayFourthAt(9, 1), 2.5, GenericPeriodType::met, 1},
      {mayFourthAt(9, 0), 80.0, GenericPeriodType::heartRate, 9},  // unknown code: stored under 6
  };
  generic_period::saveGenericPeriod(service_.get(), samples);
  generic_period::saveGenericPeriod(service_.get(), samples);  // repeated sync leaves one row per key
  // The two heart rates share the time 9:00 but not the source (0 and 6), so both stay.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT hr FROM hr_samples WHERE source = 0")), 71);
  EXPECT_EQ(count(QStringLiteral("SELECT steps FROM step_samples")), 12);
  // The entry with code 9 is found under the name that code 6 reads back as.
  EXPECT_EQ(getHrSamplesForRange(service_.get(), mayFourthAt(0, 0), mayFourthAt(23, 0), QStringLiteral("unknown")).size(), 1u);
  // Only Polar points come back from the step and MET readers.
  const auto met = getMetSamplesForRange(service_.get(), mayFourthAt(0, 0), mayFourthAt(23, 0));
  // Two MET rows were stored, but the one at 9:01 has source 1 and is left out.
  ASSERT_EQ(met.size(), 1u);
  EXPECT_DOUBLE_EQ(*toDouble(met[0].value), 1.5);
  EXPECT_EQ(getStepSamplesForRange(service_.get(), mayFourthAt(0, 0), mayFourthAt(23, 0)).size(), 1u);
}

TEST_F(GenericPeriodSaveTest, MetOnlyListWritesOnlyMet) {
  generic_period::saveGenericPeriod(service_.get(), {{mayFourthAt(9, 0), 1.5, GenericPeriodType::met, 0}});
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM met_samples")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM step_samples")), 0);
}

TEST(GenericPeriodSaveWithoutServiceTest, WritesSkip) {
  EXPECT_NO_THROW(generic_period::saveGenericPeriod(nullptr, {{mayFourthAt(9, 0), 60, GenericPeriodType::heartRate, 0}}));
}

}  // namespace
}  // namespace vadavuv::duck::testing
