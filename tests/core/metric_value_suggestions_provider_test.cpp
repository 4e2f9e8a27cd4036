/*
 * Checks the values offered for a metric, such as the sports for "training.type", together with
 * their cache and the lookup of a value in a row. The provider asks a real VadavuvMetricQuery,
 * whose only reader counts its reads, so a test can tell a cached answer from a fresh one. Tag
 * metrics take their names from the tag source and skip the reader. Time comes from a function the
 * fixture supplies, which lets a test step over the cache limit without waiting.
 */
#include "core/metric_value_suggestions_provider.h"

#include "core/domain_reader.h"
#include "core/tag_source.h"
#include "core/vadavuv_metric_query.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::core {
namespace {

class CountingReader : public DomainReader {
 public:
  QueryRows rows;
  int reads = 0;
  bool fail = false;
  QString domain() const override { return QStringLiteral("training"); }
  QueryRows read(const DomainReadRequest&) override {
    // Counts before it fails, so an attempt that throws is included in the number of reads.
    ++reads;
    if (fail) throw std::runtime_error("locked");
    return rows;
  }
};

class NamesOnly : public TagSource {
 public:
  std::vector<QueryTag> tagsForSessions(const QStringList&) override { return {}; }
  std::vector<QueryTag> tagsForDateRange(const DateTime&, const DateTime&) override { return {}; }
  QStringList tagNameSuggestions() override { return {"Long Run", "Race"}; }
};

class SuggestionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader = std::make_shared<CountingReader>();
    // Four rows that cover a repeated text, an empty text, a null and a key with an integration in
    // front of it.
    reader->rows = {Json{{"training.type", "running"}, {"training.distance", 100}},
                    Json{{"training.type", "cycling"}, {"training.distance", 42}},
                    Json{{"training.type", "running"}, {"garmin.training.hr_max", 180}},
                    Json{{"training.type", ""}, {"training.distance", nullptr}}};
    auto engine = std::make_shared<VadavuvMetricQuery>(std::vector<std::shared_ptr<DomainReader>>{reader}, nullptr);
    // The clock reads the fixture's member at each call, so assigning to now moves the provider's
    // time.
    provider = std::make_unique<MetricValueSuggestionsProvider>(engine, std::make_shared<NamesOnly>(),
                                                                [this] { return now; });
  }
  std::shared_ptr<CountingReader> reader;
  std::unique_ptr<MetricValueSuggestionsProvider> provider;
  DateTime now = DateTime::fromMicroseconds(1'714'804'200'000'000, false);
};

TEST_F(SuggestionsTest, DistinctSortedTextsCachedForFiveMinutes) {
  // "running" occurs twice and is given once, and the empty text of the last row is left out.
  EXPECT_EQ(provider->getDistinctValues("training.type"), QStringList({"cycling", "running"}));
  EXPECT_EQ(reader->reads, 1);
  now = now.plusSeconds(300);
  provider->getDistinctValues("training.type");
  EXPECT_EQ(reader->reads, 1);  // exactly five minutes is still fresh
  now = now.plusSeconds(1);
  provider->getDistinctValues("training.type");
  EXPECT_EQ(reader->reads, 2);
  // Numbers as text, sorted as text; an integration-qualified key still counts.
  EXPECT_EQ(provider->getDistinctValues("training.distance"), QStringList({"100", "42"}));
  EXPECT_EQ(provider->getDistinctValues("training.hr_max"), QStringList({"180"}));
}

TEST_F(SuggestionsTest, TagMetricsGiveTagNamesAndFailuresCacheNothing) {
  EXPECT_EQ(provider->getDistinctValues("sleep.tags"), QStringList({"Long Run", "Race"}));
  EXPECT_EQ(provider->getDistinctValues("tags"), QStringList({"Long Run", "Race"}));
  EXPECT_EQ(reader->reads, 0);

  reader->fail = true;
  // The failure must reach the caller. An empty list would look like a metric without values, and
  // keeping it would hide the real ones until the cache ran out.
  EXPECT_THROW(provider->getDistinctValues("training.type"), std::runtime_error);
  reader->fail = false;
  EXPECT_EQ(provider->getDistinctValues("training.type").size(), 2);
  // One failed read and one good one: the second request went to the reader again.
  EXPECT_EQ(reader->reads, 2);
}

// The full key wins, then the bare last part, even when a suffix match stands earlier in the row.
// A null under a qualified key is not replaced by the text of "x.type".
TEST(ExtractSuggestionValueTest, KeyThenLastPartThenSuffix) {
  EXPECT_EQ(extractSuggestionValue(Json{{"training.type", "a"}, {"type", "b"}}, "training.type"), QStringLiteral("a"));
  EXPECT_EQ(extractSuggestionValue(Json{{"x.type", "c"}, {"type", "b"}}, "training.type"), QStringLiteral("b"));
  EXPECT_EQ(extractSuggestionValue(Json{{"polar.training.type", nullptr}, {"x.type", "c"}}, "training.type"), std::nullopt);
  EXPECT_EQ(extractSuggestionValue(Json{{"other", 1}}, "training.type"), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::core
