/*
 * Checks how a session is split into two halves by distance, or by time when it has no distances,
 * and judged even, negative or positive by comparing how long the halves took. The first tests
 * write sample rows straight into DuckDB and read the split back through SplitAnalysisRepository.
 * SplitAnalysisSplitSource is checked over the same store, where it gives the type as plain text.
 * A second fixture goes the whole way from FIT bytes through the parser and the save to the query.
 * The last test needs no store and covers the value type's text, equality and hash.
 */
#include "features/training/split_analysis/split_analysis.h"
#include "features/training/split_analysis/split_analysis_repository.h"

#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "support/duckdb_fixture.h"
#include "support/training_storage_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vadavuv::training {
namespace {

constexpr qint64 kStartMs = 1714804200000;

class SplitAnalysisTest : public duck::testing::DuckDBFixture {
 protected:
  // Samples of one session at the given seconds from the start, with optional speeds and
  // distances (metres, as recorded).
  void addSession(const QString& id, const std::vector<double>& seconds, const std::vector<double>& speeds = {},
                  const std::vector<double>& distances = {}) {
    // The samples are keyed by a number and session_mapping ties that number to the text id, so
    // both inserts must use the same one. Counting up keeps several sessions in one test apart.
    const qint64 duckId = ++sessions_;
    auto c = service_->getConnection();
    c->execute(QStringLiteral("INSERT INTO session_mapping VALUES (?, ?)"), {static_cast<int64_t>(duckId), id});
    for (std::size_t i = 0; i < seconds.size(); ++i) {
      // A list that is shorter than the seconds, or left out, gives the remaining rows an empty
      // value, which is how the tests make sessions without speeds or distances.
      const duck::DuckValue speed = i < speeds.size() ? duck::DuckValue(speeds[i]) : duck::DuckValue();
      const duck::DuckValue distance = i < distances.size() ? duck::DuckValue(distances[i]) : duck::DuckValue();
      c->execute(QStringLiteral(
                     "INSERT INTO training_samples (duckdb_session_id, timestamp, speed, distance) VALUES (?, ?, ?, ?)"),
                 {duckId, duck::DuckTimestamp{(kStartMs + std::llround(seconds[i] * 1000)) * 1000}, speed, distance});
    }
  }
  SplitAnalysisRepository repository() { return SplitAnalysisRepository(service_); }

  qint64 sessions_ = 0;
};

// The band includes its edge: 1818 s after 1800 s is exactly 1 % slower and still even, while 1819
// s is about 1.06 % slower and positive. In the other direction 1790 s is about 0.56 % faster and
// even, and 1780 s is about 1.11 % faster and negative.
TEST_F(SplitAnalysisTest, HalvesAreCutAtHalfTheDistanceAndComparedByTheirTimesWithAOnePercentBand) {
  // A type of nullopt means that no split is expected, and the two durations then go unread.
  struct Case {
    const char* name;
    std::vector<double> seconds;
    std::vector<double> distances;
    std::optional<SplitType> type;
    double firstSeconds = 0, secondSeconds = 0;
  };
  // Every second sample of a 10 km run: the cut is the first sample at or past 5 km.
  const std::vector<Case> cases = {
      {"1790 after 1800 is even", {0, 900, 1800, 2695, 3590}, {0, 2500, 5000, 7500, 10000}, SplitType::even, 1800,
       1790},
      {"1780 after 1800 is negative", {0, 900, 1800, 2690, 3580}, {0, 2500, 5000, 7500, 10000}, SplitType::negative,
       1800, 1780},
      {"1819 after 1800 is positive", {0, 900, 1800, 2710, 3619}, {0, 2500, 5000, 7500, 10000}, SplitType::positive,
       1800, 1819},
      {"1818 after 1800 is still even", {0, 900, 1800, 2709, 3618}, {0, 2500, 5000, 7500, 10000}, SplitType::even,
       1800, 1818},
      // Evenly sampled, faster later: the samples' count halves would be equal in time.
      {"evenly sampled speed-up", {0, 600, 1200, 1800, 2400, 3000, 3600}, {0, 1000, 2000, 3000, 4200, 5400, 6600},
       SplitType::negative, 2400 - 0, 3600 - 2400},
      // A brick: the counter starts again at 0; the run's metres add to the ride's.
      {"a reset adds the covered distance", {0, 100, 200, 300, 500}, {0, 1000, 2000, 0, 1000}, SplitType::positive, 200,
       300},
      {"no distance: cut at half the time", {0, 1000, 1001, 3000}, {}, SplitType::even, 1500, 1500},
      {"one sample", {0}, {0}, std::nullopt},
      {"no samples", {}, {}, std::nullopt},
  };
  // The cases share one store and use their names as session ids, so each query must also pick out
  // its own rows. In the evenly sampled speed-up, half of 6600 m is 3300 m, first passed by the
  // sample at 2400 s, which leaves 1200 s for the second half. In the reset case the covered
  // distance is 2000 m plus 1000 m, and half of that is first passed at 200 s.
  for (const auto& c : cases) {
    const QString id = QString::fromLatin1(c.name);
    addSession(id, c.seconds, {}, c.distances);
    const auto split = repository().getSplitForSession(id);
    ASSERT_EQ(split.has_value(), c.type.has_value()) << c.name;
    // Cases without a split end here, as there is nothing further to read.
    if (!split) continue;
    EXPECT_EQ(split->sessionId, id);
    EXPECT_EQ(split->splitType, *c.type) << c.name;
    EXPECT_EQ(split->firstHalfDuration, std::chrono::milliseconds(std::llround(c.firstSeconds * 1000))) << c.name;
    EXPECT_EQ(split->secondHalfDuration, std::chrono::milliseconds(std::llround(c.secondSeconds * 1000))) << c.name;
    // The difference is relative to the first half, so a faster second half comes out below zero.
    EXPECT_NEAR(split->differencePercent, (c.secondSeconds - c.firstSeconds) / c.firstSeconds * 100, 1e-9) << c.name;
  }
}

TEST_F(SplitAnalysisTest, HalfSpeedsAreTheMeansOfTheStoredSpeedsAndMayBeMissing) {
  // Cut at 20 s, half the time: the samples before it and those from it on.
  addSession(QStringLiteral("a"), {0, 10, 20, 30, 40}, {10, 12, 8, 9, 10});
  // Stored without speeds. The split itself still exists, because the times alone are enough for
  // it, and only the two averages stay unset.
  addSession(QStringLiteral("b"), {0, 10, 20, 30});
  const auto a = repository().getSplitForSession(QStringLiteral("a"));
  ASSERT_TRUE(a);
  // The samples at 0 s and 10 s give (10 + 12) / 2 = 11, and those from 20 s on give (8 + 9 + 10)
  // / 3 = 9.
  EXPECT_DOUBLE_EQ(*a->firstHalfAvgSpeed, 11.0);
  EXPECT_DOUBLE_EQ(*a->secondHalfAvgSpeed, 9.0);
  const auto b = repository().getSplitForSession(QStringLiteral("b"));
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->firstHalfAvgSpeed);
  EXPECT_FALSE(b->secondHalfAvgSpeed);
}

TEST_F(SplitAnalysisTest, SeveralSessionsInOneQueryHoldOnlyThoseWithASplit) {
  addSession(QStringLiteral("neg"), {0, 100, 190}, {}, {0, 500, 1000});
  addSession(QStringLiteral("pos"), {0, 100, 219}, {}, {0, 500, 1000});
  addSession(QStringLiteral("short"), {0});
  // Asks for one id twice, for a session with a single sample and for an id that was never stored.
  // The repeated id yields one entry, and the other two are left out instead of failing the query.
  const auto splits = repository().getSplitsForSessions(
      {QStringLiteral("neg"), QStringLiteral("pos"), QStringLiteral("neg"), QStringLiteral("short"),
       QStringLiteral("missing")});
  ASSERT_EQ(splits.size(), 2);
  EXPECT_EQ(splits.value(QStringLiteral("neg")).splitType, SplitType::negative);
  EXPECT_EQ(splits.value(QStringLiteral("pos")).splitType, SplitType::positive);
  // An empty list of ids is a valid question with an empty answer.
  EXPECT_TRUE(repository().getSplitsForSessions({}).isEmpty());

  SplitAnalysisSplitSource source(service_);
  const auto forRange = source.getSplitsForSessions({QStringLiteral("pos")});
  EXPECT_EQ(forRange.value(QStringLiteral("pos")).splitType, QStringLiteral("positive"));
  // Both halves are 500 m. The first took 100 s and the second 119 s, which is 19 % more.
  EXPECT_NEAR(forRange.value(QStringLiteral("pos")).differencePercent, 19.0, 1e-9);
}

// An hour's run recorded every second, imported from its FIT file.
class SplitAnalysisOfImportedRunTest : public fixtures::TrainingStorageTest {
 protected:
  // `firstPace` for the first half hour, `secondPace` for the second, in minutes per km.
  QString importRun(double firstPace, double secondPace) {
    using namespace testing;
    const std::int64_t start = utcMs("2024-03-10T10:00:00Z");
    FitFixture f;
    f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(start)}});
    f.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(3600)}, {ses::sport, i(1)}});
    f.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(3600)}});
    double metres = 0;
    for (int k = 1; k <= 3600; ++k) {
      // Minutes per km turned into metres per second: 6:00 gives 1000 / 360, about 2.78 m/s, so
      // half an hour at that pace covers 5 km.
      const double speed = 1000.0 / ((k <= 1800 ? firstPace : secondPace) * 60.0);
      metres += speed;
      // The first record lies one second after the start, and a split is timed from the first
      // sample. That is why the expected first halves are 1949 s and 1649 s and not 1950 s and
      // 1650 s.
      f.record({{rec::timestamp, i(start + k * 1000)}, {rec::speed, r(speed)}, {rec::distance, r(metres)}});
    }
    const auto parsed = fitparser::parseFit(f.bytes());
    EXPECT_TRUE(parsed.has_value());
    // An ASSERT cannot be used in a function that returns a value, so a failed parse returns an
    // empty id and the caller's own check on the split ends the test.
    if (!parsed) return {};
    // Saving fills the DuckDB samples that the split is computed from, so it must come before the
    // query.
    saveTrainingSession(*db_, services())(*parsed, SaveTrainingSessionOptions{true, true});
    return parsed->id;
  }
};

TEST_F(SplitAnalysisOfImportedRunTest, AnEvenlySampledRunIsSplitByItsDistance) {
  struct Case {
    const char* name;
    double firstPace, secondPace;
    SplitType type;
    double percent;  // of the first half's time
  };
  // 6:00 then 5:00 covers 11 km: the first 5.5 km take 30 min plus 0.5 km at 5:00 (150 s). The
  // sample count would cut both runs at 30 min and call them even.
  const Case cases[] = {
      {"6:00 then 5:00 is negative", 6.0, 5.0, SplitType::negative, (1650.0 - 1949.0) / 1949.0 * 100},
      {"5:00 then 6:00 is positive", 5.0, 6.0, SplitType::positive, (1950.0 - 1649.0) / 1649.0 * 100},
      {"5:00 throughout is even", 5.0, 5.0, SplitType::even, 0.0},
  };
  for (const Case& c : cases) {
    const QString id = importRun(c.firstPace, c.secondPace);
    const auto split = SplitAnalysisRepository(duck_).getSplitForSession(id);
    ASSERT_TRUE(split.has_value()) << c.name;
    EXPECT_EQ(split->splitType, c.type) << c.name;
    // The tolerance leaves room for the cut to land a sample earlier or later: one second moves
    // the result by about 0.1, far less than the 15 to 18 percent that the uneven runs differ by.
    EXPECT_NEAR(split->differencePercent, c.percent, 0.5) << c.name;
    EXPECT_EQ(SplitAnalysisSplitSource(duck_).getSplitsForSessions({id}).value(id).splitType, splitTypeName(c.type));
  }
}

TEST_F(SplitAnalysisTest, AStoreThatIsNotOpenAnswersEmpty) {
  addSession(QStringLiteral("a"), {0, 10, 20, 30});
  // The rows are already stored, so the empty answers below come from the closed service and not
  // from missing data.
  service_->close();
  EXPECT_FALSE(repository().getSplitForSession(QStringLiteral("a")));
  EXPECT_TRUE(repository().getSplitsForSessions({QStringLiteral("a")}).isEmpty());
  // A repository without a service answers in the same way as one whose service is closed.
  EXPECT_FALSE(SplitAnalysisRepository(nullptr).getSplitForSession(QStringLiteral("a")));
}

TEST(SplitAnalysisValueTest, FormattedDifferenceTextFormAndEquality) {
  struct Case {
    double percent;
    const char* text;
  };
  // One decimal, always with a sign. Zero takes a plus, and -0.04 keeps its minus although it
  // rounds to 0.0.
  for (const Case& c : std::vector<Case>{{4.2, "+4.2%"}, {-3.0, "-3.0%"}, {0.0, "+0.0%"}, {-0.04, "-0.0%"},
                                         {12.345, "+12.3%"}}) {
    SplitAnalysis a;
    a.differencePercent = c.percent;
    EXPECT_EQ(a.formattedDifference(), QString::fromLatin1(c.text)) << c.percent;
  }
  // 1800 s after 1865 s is -65 / 1865, about -3.49 %, and 1865 s is written as 0:31:05. The text
  // gives the percentage unrounded, unlike the formatted difference above.
  const auto a = splitAnalysisFromSpans(QStringLiteral("x"), 1865, 1800, 10.0, std::nullopt);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->toString(), QStringLiteral("SplitAnalysis(sessionId: x, splitType: SplitType.negative, "
                                          "differencePercent: -3.485254691689008, firstHalfDuration: 0:31:05.000000, "
                                          "secondHalfDuration: 0:30:00.000000)"));
  const auto integral = splitAnalysisFromSpans(QStringLiteral("x"), 100, 150, {}, {});
  // A whole number still shows its decimal in the text, 50.0 and not 50.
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
  // An object equals itself even when it holds a NaN, but its copy does not, since NaN differs
  // from NaN once the fields are compared.
  EXPECT_EQ(nan, nan);
  EXPECT_NE(nanCopy, nan);
  // There are two text forms, one with the type's name in front and one with the bare name that
  // the split source hands out.
  EXPECT_EQ(toString(SplitType::even), QStringLiteral("SplitType.even"));
  EXPECT_EQ(splitTypeName(SplitType::negative), QStringLiteral("negative"));
}

}  // namespace
}  // namespace vadavuv::training
