/*
 * Converts one search result of every kind to its attachment and compares it with an expected one
 * written out by hand. cases() holds the pairs, each built from the small helpers above it, and
 * both tests walk the same table. The first converts results singly and also sends the attachment
 * through JSON and back; the second converts them as a list and checks that positions match. A new
 * kind of result therefore needs only a new entry in cases() to be covered by both.
 */
#include "features/search/domain/attachment_converter.h"

#include <gtest/gtest.h>

namespace vadavuv::search {
namespace {

using namespace assistant;

// Times here carry no zone, so they are local; dt() turns the same value into the type the
// attachments hold, which lets the expected side be written from the same day and hour as the
// input.
QDateTime at(int day, int hour = 0, int minute = 0) { return QDateTime(QDate(2024, 5, day), QTime(hour, minute)); }
DateTime dt(const QDateTime& q) { return DateTime::fromQDateTime(q); }

// The tags default to an empty array, and the expected attachments then hold no tags at all rather
// than an empty list. The preview text is the same for each case and appears in no expected
// attachment.
SearchResult result(QString id, QString name, SearchResult::Data data, Json tags = Json::array()) {
  SearchResult r;
  r.id = std::move(id);
  r.displayName = std::move(name);
  r.previewText = QStringLiteral("preview");
  r.tags = std::move(tags);
  r.data = std::move(data);
  return r;
}

// The same JSON value goes into the result and into the expected attachment, so tags must come
// through the conversion unchanged.
const Json kTags = Json::parse(R"([{"type":"tag","id":"t1","tagTypeCode":"sick","color":"#ff0000"}])");

// The name is only for the trace of a failing case. The expected side is stored as the general
// attachment, so cases of different kinds fit in one vector.
struct Case {
  const char* name;
  SearchResult input;
  AgentAttachment expected;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  {
    // Minutes are cut, not rounded: the input lasts 45 * 60 + 59 = 2759 s, and the attachment says
    // 45.
    TrainingSessionAttachment a{QStringLiteral("run-1"), dt(at(3, 7, 30)), QStringLiteral("running"), std::nullopt,
                                10500.0, 45, QStringLiteral("garmin"), kTags};
    out.push_back({"training with tags",
                   result(QStringLiteral("run-1"), QStringLiteral("running"),
                          TrainingData{QStringLiteral("running"), 10500.0, 45 * 60 + 59, QStringLiteral("garmin"), at(3, 7, 30)},
                          kTags),
                   a});
  }
  {
    // No distance, no duration: both left out; no tags: none.
    TrainingSessionAttachment a{QStringLiteral("s0"), dt(at(4)), QStringLiteral("yoga"), std::nullopt, std::nullopt,
                                std::nullopt, QStringLiteral("polar"), std::nullopt};
    out.push_back({"training without distance or duration",
                   result(QStringLiteral("s0"), QStringLiteral("yoga"), TrainingData{QStringLiteral("yoga"), 0, 0, QStringLiteral("polar"), at(4)}),
                   a});
  }
  {
    // An unknown duration is told by the seconds, not by the minutes: 59 s gives 59 / 60 = 0 and
    // is kept as 0, while the 0 s of the case before leaves the field empty.
    TrainingSessionAttachment a{QStringLiteral("s59"), dt(at(4)), QStringLiteral("walk"), std::nullopt, std::nullopt, 0,
                                QStringLiteral("garmin"), std::nullopt};
    out.push_back({"training of 59 seconds is 0 minutes",
                   result(QStringLiteral("s59"), QStringLiteral("walk"), TrainingData{QStringLiteral("walk"), 0, 59, QStringLiteral("garmin"), at(4)}),
                   a});
  }
  {
    // 27,030 s of sleep: 450 whole minutes; the end lies those minutes after the start.
    SleepDataAttachment a{QStringLiteral("oura-3"), dt(at(3)), dt(at(3, 7, 30)), 450, QStringLiteral("80/100"), 80,
                          QStringLiteral("oura"), kTags};
    // The score is expected twice, as the text 80/100 and as the number 80. The sleep type of the
    // input has no place in the attachment.
    out.push_back({"oura night",
                   result(QStringLiteral("oura-3"), QStringLiteral("Sleep"),
                          SleepData{QStringLiteral("long_sleep"), at(3), 27030, 80, QStringLiteral("oura")}, kTags),
                   a});
  }
  {
    // Polar's sum of its phases is seconds too.
    SleepDataAttachment a{QStringLiteral("2024-05-04"), dt(at(4)), dt(at(4, 6, 56)), 416, QStringLiteral("77/100"), 77,
                          QStringLiteral("polar"), std::nullopt};
    // 14000 + 5000 + 6000 = 25000 s, which is 416 whole minutes with 40 s dropped. Counted from
    // midnight, 416 minutes end at 06:56.
    out.push_back({"polar night",
                   result(QStringLiteral("2024-05-04"), QStringLiteral("Sleep"),
                          SleepData{QStringLiteral("long_sleep"), at(4), 14000 + 5000 + 6000, 77, QStringLiteral("polar")}),
                   a});
  }
  {
    // Sleep differs from training here: 59 s also comes to 0 whole minutes, but the total is left
    // empty instead of 0. A score of 0 is still a score and gives 0/100.
    SleepDataAttachment a{QStringLiteral("g-5"), dt(at(5)), dt(at(5)), std::nullopt, QStringLiteral("0/100"), 0,
                          QStringLiteral("garmin"), std::nullopt};
    out.push_back({"night under a minute has no total and ends at its start",
                   result(QStringLiteral("g-5"), QStringLiteral("Sleep"),
                          SleepData{QString(), at(5), 59, 0, QStringLiteral("garmin")}),
                   a});
  }
  {
    // The two figures stand in opposite order in the two types, 2400 then 12000 in the input and
    // 12000 then 2400 in the attachment, so mixing them up in the conversion would fail here.
    DailyActivityAttachment a{dt(at(4)), 12000, 2400, std::nullopt, QStringLiteral("oura"), kTags};
    out.push_back({"activity day",
                   result(QStringLiteral("oura-day-4"), QStringLiteral("Activity"),
                          ActivityData{at(4), 2400, 12000, QStringLiteral("oura")}, kTags),
                   a});
  }
  {
    // Zero counts as not known for both figures, so they are left out rather than shown as 0.
    DailyActivityAttachment a{dt(at(5)), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("polar"), std::nullopt};
    out.push_back({"activity day without steps or calories",
                   result(QStringLiteral("7"), QStringLiteral("Activity"), ActivityData{at(5), 0, 0, QStringLiteral("polar")}),
                   a});
  }
  {
    // The attachment carries the complete widget description, not just the id, title and view
    // picked out of it.
    const Json spec = Json::parse(R"({"id":"w1","title":"Load","presentation":{"view":"graph"}})");
    WidgetAttachment a{QStringLiteral("w1"), QStringLiteral("Load"), QStringLiteral("graph"), spec};
    out.push_back({"widget", result(QStringLiteral("w1"), QStringLiteral("Load"), WidgetData{QStringLiteral("graph"), spec}), a});
  }
  {
    // The input has nothing but an id and a name, so the other three fields have to stay empty.
    TrainingSessionTemplateAttachment a{QStringLiteral("tpl-1"), QStringLiteral("Intervals"), std::nullopt, std::nullopt,
                                        std::nullopt};
    out.push_back({"template", result(QStringLiteral("tpl-1"), QStringLiteral("Intervals"), TemplateData{}), a});
  }
  {
    // The result supplies the day and the sport; the three fields between them have no source in
    // it and stay empty.
    PlannedTrainingSessionAttachment a{QStringLiteral("p1"), QStringLiteral("Intervals"), dt(at(6, 18)), std::nullopt,
                                       std::nullopt, std::nullopt, QStringLiteral("running")};
    out.push_back({"planned session", result(QStringLiteral("p1"), QStringLiteral("Intervals"),
                                             PlannedSessionData{at(6, 18), QStringLiteral("running")}),
                   a});
  }
  {
    // With no sport in the input the last field is empty too. The name is taken as the result
    // gives it.
    PlannedTrainingSessionAttachment a{QStringLiteral("p2"), QStringLiteral("Scheduled Session"), dt(at(7)),
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    out.push_back({"planned session without its template",
                   result(QStringLiteral("p2"), QStringLiteral("Scheduled Session"), PlannedSessionData{at(7), std::nullopt}), a});
  }
  return out;
}

TEST(AttachmentConverterTest, EachKindOfResultBecomesItsAttachment) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Kind and data are compared separately, so a result turned into the wrong kind is reported as
    // such and not only as a difference in data.
    const AgentAttachment got = searchResultToAttachment(c.input);
    EXPECT_EQ(got.kind(), c.expected.kind());
    EXPECT_EQ(got.data, c.expected.data);
    EXPECT_EQ(got.getDisplayName(), c.expected.getDisplayName());
    // What travels with the message reads back the same.
    EXPECT_EQ(AgentAttachment::fromJson(got.toJson()), got);
  }
}

TEST(AttachmentConverterTest, ListKeepsItsOrder) {
  std::vector<SearchResult> input;
  std::vector<AgentAttachment> expected;
  for (const Case& c : cases()) {
    input.push_back(c.input);
    expected.push_back(c.expected);
  }
  const auto got = searchResultsToAttachments(input);
  // The sizes must agree before the loop, which indexes both vectors with the same counter.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].data, expected[i].data);
  }
  EXPECT_TRUE(searchResultsToAttachments({}).empty());
}

}  // namespace
}  // namespace vadavuv::search
