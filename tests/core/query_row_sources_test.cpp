/*
 * Checks the steps that reshape rows between the read and the later query stages: unfolding sample
 * lists, choosing sample columns, finding a row's session and day, and attaching tags. The tag
 * tests use a fake source that records what it is asked, because the number of reads matters as
 * much as the result. enrichWithTags first collects the ids and days of all rows, then makes one
 * read for each kind and shares the tags out to the rows.
 */
#include "core/query_row_sources.h"

#include "core/tag_source.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

DateTime day(int y, int m, int d) { return DateTime::localMidnight(y, m, d); }

class FakeTagSource : public TagSource {
 public:
  std::vector<QueryTag> sessionTags, rangeTags;
  int sessionReads = 0, rangeReads = 0;
  // Holds the latest request, so a test can check that ids were made unique and that the range
  // covers the days of the rows.
  QStringList askedIds;
  std::optional<std::pair<DateTime, DateTime>> askedRange;

  std::vector<QueryTag> tagsForSessions(const QStringList& ids) override {
    ++sessionReads;
    askedIds = ids;
    return sessionTags;
  }
  std::vector<QueryTag> tagsForDateRange(const DateTime& first, const DateTime& last) override {
    ++rangeReads;
    askedRange = {first, last};
    return rangeTags;
  }
  QStringList tagNameSuggestions() override { return {}; }
};

// Makes a tag with a fixed colour. A tag without a session is one that covers days, and a tag
// without a custom name is shown by its type code.
QueryTag tag(const char* id, const char* type, std::optional<QString> custom, std::optional<QString> session,
             DateTime from, DateTime to) {
  return QueryTag{QString::fromLatin1(id), QString::fromLatin1(type), std::move(custom), QStringLiteral("#ff0000"),
                  std::move(session), from, to, QStringLiteral("abstract-") + QString::fromLatin1(id)};
}

TEST(QueryRowSourcesTest, SampleListsBecomeRowsBeforeTheirRow) {
  // The rows cover a list with three samples, a null in place of a list, and a text in place of a
  // list.
  const QueryRows rows{
      Json{{"activity.steps", 9000},
           {"activity.hr_samples", Json::array({Json{{"time", 1}, {"v", 60}}, Json{{"time", 2}, {"v", 61}},
                                                Json{{"time", 3}, {"v", 62}}})},
           {"date", "2024-05-03"}},
      Json{{"sleep.hr_samples", nullptr}, {"sleep.duration", 28000}},
      Json{{"training.power_samples", "not a list"}, {"id", "s"}},
  };
  // Three samples plus three rows make six. The samples come out ahead of the row that held them,
  // and that row loses the sample key. For null and for text the key is dropped as well, and no
  // rows are added.
  const QueryRows out = expandSampleResponse(rows);
  ASSERT_EQ(out.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i]["v"], 60 + i);
    EXPECT_EQ(out[i]["domainType"], "activity");
  }
  EXPECT_EQ(out[3], (Json{{"activity.steps", 9000}, {"date", "2024-05-03"}}));
  EXPECT_EQ(out[4], (Json{{"sleep.duration", 28000}}));
  EXPECT_EQ(out[5], (Json{{"id", "s"}}));
}

// The parts of the name after the domain decide: "met" and "hr" each select a column, and "zone"
// needs both the index and the duration. A calories total needs no sample column, and names of
// other domains are ignored even when they mention hr.
TEST(QueryRowSourcesTest, ActivitySampleColumnsFromNameParts) {
  using C = ActivitySampleColumn;
  EXPECT_EQ(requiredSampleColumnsForActivityQuery({"activity.steps"}), (std::set<C>{C::steps}));
  EXPECT_EQ(requiredSampleColumnsForActivityQuery({"activity.met_samples", "activity.hr_average"}),
            (std::set<C>{C::met, C::hr}));
  EXPECT_EQ(requiredSampleColumnsForActivityQuery({"activity.zone_duration"}),
            (std::set<C>{C::zoneIndex, C::zoneDuration}));
  EXPECT_TRUE(requiredSampleColumnsForActivityQuery({"activity.calories_total", "training.hr_samples"}).empty());
}

TEST(QueryRowSourcesTest, SessionIdAndDayOfARow) {
  // The number 12 becomes the text "12", so rows that hold the same id as number and as text meet
  // in one session.
  EXPECT_EQ(extractSessionId(Json{{"id", 12}}), QStringLiteral("12"));
  EXPECT_EQ(extractSessionId(Json{{"id", nullptr}, {"garmin.training.id", "g1"}}), QStringLiteral("g1"));
  // A null under "id" lets the search go on to qualified keys, but a null under the first of those
  // ends it: "p" is not taken.
  EXPECT_EQ(extractSessionId(Json{{"garmin.training.id", nullptr}, {"polar.training.id", "p"}}), std::nullopt);

  // A day key with a domain wins over the plain "date", and the time of day is cut off: 23:30 on 3
  // May gives the midnight of 3 May.
  EXPECT_EQ(extractDate(Json{{"date", "2024-05-01"}, {"oura.sleep.day", "2024-05-03T23:30:00"}}), day(2024, 5, 3));
  // Unlike a null session id, an unreadable day doesn't stop the search, and the next day key is
  // used.
  EXPECT_EQ(extractDate(Json{{"oura.sleep.day", "garbage"}, {"sleep.day", "2024-05-04"}}), day(2024, 5, 4));
  // One hour past midnight UTC on 4 May. The UTC calendar day is kept and given as a local
  // midnight.
  EXPECT_EQ(extractDate(Json{{"calendar_date", dateTimeValue(DateTime::utcFromSeconds(1714780800 + 3600))}}),
            day(2024, 5, 4));
  EXPECT_EQ(extractDate(Json{{"training.start_time", "2024-05-04"}}), std::nullopt);
}

TEST(QueryRowSourcesTest, TagsComeThroughSessionAndDayOnceEach) {
  FakeTagSource tags;
  // t1 is returned by both reads, so the row that has both the session and the day would get it
  // twice without a check on the id.
  tags.sessionTags = {tag("t1", "long_run", QStringLiteral("Long Run"), QStringLiteral("12"), day(2024, 5, 3), day(2024, 5, 3)),
                      tag("t2", "race", std::nullopt, QStringLiteral("12"), day(2024, 5, 3), day(2024, 5, 3))};
  tags.rangeTags = {tag("t3", "holiday", QStringLiteral("Holiday"), std::nullopt, day(2024, 5, 1), day(2024, 5, 5)),
                    tag("t1", "long_run", QStringLiteral("Long Run"), QStringLiteral("12"), day(2024, 5, 3), day(2024, 5, 3))};
  const QueryRows rows{
      Json{{"id", 12}, {"training.distance", 10000}},
      Json{{"sleep.day", "2024-05-03"}, {"id", "12"}},
      Json{{"sleep.day", "2024-05-09"}},
      Json{{"stress.stress", 3}},
  };
  const QueryRows out = enrichWithTags(rows, tags);
  EXPECT_EQ(tags.sessionReads, 1);
  EXPECT_EQ(tags.rangeReads, 1);
  // The first two rows hold the id once as a number and once as a text, yet it is asked for once.
  EXPECT_EQ(tags.askedIds, QStringList{QStringLiteral("12")});
  ASSERT_TRUE(tags.askedRange);
  // One range from the earliest to the latest day of the rows replaces a read per day. A tag must
  // therefore still be matched against each row's own day.
  EXPECT_EQ(tags.askedRange->first, day(2024, 5, 3));
  EXPECT_EQ(tags.askedRange->second, day(2024, 5, 9));

  ASSERT_EQ(out.size(), 4u);
  // This row has a session and no day, so the holiday doesn't reach it. t2 has no custom name and
  // appears as its type code.
  EXPECT_EQ(out[0]["tags"], Json::array({"Long Run", "race"}));
  EXPECT_EQ(out[1]["tags"], Json::array({"Long Run", "race", "Holiday"}));  // t1 once
  const Json& objects = out[1]["_tagObjects"];
  ASSERT_EQ(objects.size(), 3u);
  QStringList keys;
  for (auto it = objects[1].begin(); it != objects[1].end(); ++it) keys << QString::fromStdString(it.key());
  EXPECT_EQ(keys, QStringList({"id", "customName", "tagTypeCode", "color", "sessionId", "startDay", "endDay",
                               "abstractTagId"}));
  EXPECT_TRUE(objects[1]["customName"].is_null());
  // The object keeps the tag's own span, which starts on 1 May, and not the day of the row it is
  // attached to.
  EXPECT_EQ(dateTimeOf(objects[2]["startDay"]), day(2024, 5, 1));
  // 9 May lies in the range that was read but after the holiday's end on 5 May. A row without tags
  // stays exactly as it was, with no empty list added.
  EXPECT_EQ(out[2], rows[2]);  // no tag on that day
  EXPECT_EQ(out[3], rows[3]);  // no session, no day
}

TEST(QueryRowSourcesTest, RowsWithoutIdsOrDaysReadNoTags) {
  FakeTagSource tags;
  const QueryRows rows{Json{{"stress.stress", 3}}};
  EXPECT_EQ(enrichWithTags(rows, tags), rows);
  // With nothing to look up, neither read is made. Empty input is handled the same way.
  EXPECT_EQ(tags.sessionReads + tags.rangeReads, 0);
  EXPECT_TRUE(enrichWithTags({}, tags).empty());
}

}  // namespace
}  // namespace vadavuv::core
