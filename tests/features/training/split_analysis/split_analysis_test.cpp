#include "features/training/split_analysis/split_analysis.h"
#include "features/training/split_analysis/split_analysis_repository.h"

#include "support/duckdb_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vadavuv::training {
namespace {

constexpr qint64 kStartMs = 1714804200000;

class SplitAnalysisTest : public duck::testing::DuckDBFixture {
 protected:
  // Samples of one session at the given seconds from the start, with optional speeds.
  void addSession(const QString& id, const std::vector<double>& seconds, const std::vector<double>& speeds = {}) {
    const qint64 duckId = ++sessions_;
    auto c = service_->getConnection();
    c->execute(QStringLiteral("INSERT INTO session_mapping VALUES (?, ?)"), {static_cast<int64_t>(duckId), id});
    for (std::size_t i = 0; i < seconds.size(); ++i) {
      const duck::DuckValue speed = i < speeds.size() ? duck::DuckValue(speeds[i]) : duck::DuckValue();
      c->execute(QStringLiteral("INSERT INTO training_samples (duckdb_session_id, timestamp, speed) VALUES (?, ?, ?)"),
                 {duckId, duck::DuckTimestamp{(kStartMs + std::llround(seconds[i] * 1000)) * 1000}, speed});
    }
  }
  SplitAnalysisRepository repository() { return SplitAnalysisRepository(service_); }

  qint64 sessions_ = 0;
};

TEST_F(SplitAnalysisTest, HalvesByCountComparedByTheirSpansWithAOnePercentBand) {
  struct Case {
    const char* name;
    std::vector<double> seconds;
    std::optional<SplitType> type;
    double firstSeconds = 0, secondSeconds = 0;
  };
  // Four samples: the first two are the first half.
  const std::vector<Case> cases = {
      {"1790 after 1800 is even", {0, 1800, 1801, 3591}, SplitType::even, 1800, 1790},
      {"1780 after 1800 is negative", {0, 1800, 1801, 3581}, SplitType::negative, 1800, 1780},
      {"1819 after 1800 is positive", {0, 1800, 1801, 3620}, SplitType::positive, 1800, 1819},
      {"1818 after 1800 is still even", {0, 1800, 1801, 3619}, SplitType::even, 1800, 1818},
      {"five samples: the second half takes three", {0, 100, 200, 300, 400}, SplitType::positive, 100, 200},
      {"millisecond spans", {0, 61.5, 62, 123.5}, SplitType::even, 61.5, 61.5},
      {"one sample", {0}, std::nullopt},
      {"two samples", {0, 10}, std::nullopt},
      {"no samples", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    const QString id = QString::fromLatin1(c.name);
    addSession(id, c.seconds);
    const auto split = repository().getSplitForSession(id);
    ASSERT_EQ(split.has_value(), c.type.has_value()) << c.name;
    if (!split) continue;
    EXPECT_EQ(split->sessionId, id);
    EXPECT_EQ(split->splitType, *c.type) << c.name;
    EXPECT_EQ(split->firstHalfDuration, std::chrono::milliseconds(std::llround(c.firstSeconds * 1000))) << c.name;
    EXPECT_EQ(split->secondHalfDuration, std::chrono::milliseconds(std::llround(c.secondSeconds * 1000))) << c.name;
    EXPECT_NEAR(split->differencePercent, (c.secondSeconds - c.firstSeconds) / c.firstSeconds * 100, 1e-9) << c.name;
  }
}

TEST_F(SplitAnalysisTest, HalfSpeedsAreTheMeansOfTheStoredSpeedsAndMayBeMissing) {
  addSession(QStringLiteral("a"), {0, 10, 20, 30, 40}, {10, 12, 8, 9, 10});
  addSession(QStringLiteral("b"), {0, 10, 20, 30});
  const auto a = repository().getSplitForSession(QStringLiteral("a"));
  ASSERT_TRUE(a);
  EXPECT_DOUBLE_EQ(*a->firstHalfAvgSpeed, 11.0);
  EXPECT_DOUBLE_EQ(*a->secondHalfAvgSpeed, 9.0);
  const auto b = repository().getSplitForSession(QStringLiteral("b"));
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->firstHalfAvgSpeed);
  EXPECT_FALSE(b->secondHalfAvgSpeed);
}

TEST_F(SplitAnalysisTest, SeveralSessionsInOneQueryHoldOnlyThoseWithASplit) {
  addSession(QStringLiteral("neg"), {0, 100, 101, 190});
  addSession(QStringLiteral("pos"), {0, 100, 101, 220});
  addSession(QStringLiteral("short"), {0});
  const auto splits = repository().getSplitsForSessions(
      {QStringLiteral("neg"), QStringLiteral("pos"), QStringLiteral("neg"), QStringLiteral("short"),
       QStringLiteral("missing")});
  ASSERT_EQ(splits.size(), 2);
  EXPECT_EQ(splits.value(QStringLiteral("neg")).splitType, SplitType::negative);
  EXPECT_EQ(splits.value(QStringLiteral("pos")).splitType, SplitType::positive);
  EXPECT_TRUE(repository().getSplitsForSessions({}).isEmpty());

  SplitAnalysisSplitSource source(service_);
  const auto forRange = source.getSplitsForSessions({QStringLiteral("pos")});
  EXPECT_EQ(forRange.value(QStringLiteral("pos")).splitType, QStringLiteral("positive"));
  EXPECT_NEAR(forRange.value(QStringLiteral("pos")).differencePercent, 19.0, 1e-9);
}

TEST_F(SplitAnalysisTest, AStoreThatIsNotOpenAnswersEmpty) {
  addSession(QStringLiteral("a"), {0, 10, 20, 30});
  service_->close();
  EXPECT_FALSE(repository().getSplitForSession(QStringLiteral("a")));
  EXPECT_TRUE(repository().getSplitsForSessions({QStringLiteral("a")}).isEmpty());
  EXPECT_FALSE(SplitAnalysisRepository(nullptr).getSplitForSession(QStringLiteral("a")));
}

TEST(SplitAnalysisValueTest, FormattedDifferenceTextFormAndEquality) {
  struct Case {
    double percent;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{4.2, "+4.2%"}, {-3.0, "-3.0%"}, {0.0, "+0.0%"}, {-0.04, "-0.0%"},
                                         {12.345, "+12.3%"}}) {
    SplitAnalysis a;
    a.differencePercent = c.percent;
    EXPECT_EQ(a.formattedDifference(), QString::fromLatin1(c.text)) << c.percent;
  }
  const auto a = splitAnalysisFromSpans(QStringLiteral("x"), 1865, 1800, 10.0, std::nullopt);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->toString(), QStringLiteral("SplitAnalysis(sessionId: x, splitType: SplitType.negative, "
                                          "differencePercent: -3.485254691689008, firstHalfDuration: 0:31:05.000000, "
                                          "secondHalfDuration: 0:30:00.000000)"));
  const auto integral = splitAnalysisFromSpans(QStringLiteral("x"), 100, 150, {}, {});
  EXPECT_NE(integral->toString().indexOf(QStringLiteral("differencePercent: 50.0,")), -1);
  EXPECT_TRUE(integral->toString().endsWith(
      QStringLiteral("firstHalfDuration: 0:01:40.000000, secondHalfDuration: 0:02:30.000000)")));

  SplitAnalysis b = *a;
  EXPECT_EQ(b, *a);
  EXPECT_EQ(b.hash(), a->hash());
  b.secondHalfAvgSpeed = 9.0;
  EXPECT_NE(b, *a);
  SplitAnalysis nan = *a;
  nan.differencePercent = std::nan("");
  SplitAnalysis nanCopy = nan;
  EXPECT_EQ(nan, nan);
  EXPECT_NE(nanCopy, nan);
  EXPECT_EQ(toString(SplitType::even), QStringLiteral("SplitType.even"));
  EXPECT_EQ(splitTypeName(SplitType::negative), QStringLiteral("negative"));
}

}  // namespace
}  // namespace vadavuv::training
