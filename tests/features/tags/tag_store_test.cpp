/*
 * Checks how tags and their types are stored, joined, looked up and edited, with the fixture tests
 * writing rows through the query functions into a small store and reading them back. Helper
 * builders make types and tags with valid defaults, so a test spells out just the values it
 * depends on. Two further tests need no database: they cover the model's maps, equality and colour
 * parsing. The last test drives the controller, whose list of types follows the store through the
 * event loop, so it pumps events before looking.
 */
#include <gtest/gtest.h>

#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/data/tag_queries.h"
#include "features/tags/model/abstract_tag_model.h"
#include "features/tags/model/tag_model.h"
#include "features/tags/tag_controller.h"
#include "features/tags/template_tags.h"
#include "support/event_driving.h"
#include "support/row_table_fixture.h"

#include <QCoreApplication>

#include <stdexcept>

namespace vadavuv::tags {
namespace {

// A name of nullopt and an empty name are different cases for the lookups below, so the caller
// must pass one explicitly. The default colour has its alpha first: opaque blue.
AbstractTag type(const QString& id, const QString& code, std::optional<QString> name, QString color = "#ff0000ff",
                 QString integration = "vadavuv") {
  AbstractTag t;
  t.id = id;
  t.tagTypeCode = code;
  t.customName = std::move(name);
  t.integration = std::move(integration);
  t.color = std::move(color);
  return t;
}

QDateTime at(int day, int hour = 12) { return QDateTime(QDate(2024, 5, day), QTime(hour, 0)); }

// The days are derived from the times through tagDay, so the two cannot disagree in a test.
// Without a session the tag belongs to its days alone.
Tag tag(const QString& id, const QString& typeId, int firstDay, int lastDay, std::optional<QString> session = {}) {
  Tag t;
  t.id = id;
  t.abstractTagId = typeId;
  t.startTime = at(firstDay, 9);
  t.endTime = at(lastDay, 18);
  t.startDay = tagDay(t.startTime);
  t.endDay = tagDay(t.endTime);
  t.sessionId = std::move(session);
  t.integration = QStringLiteral("vadavuv");
  return t;
}

class TagStoreTest : public ::testing::Test {
 protected:
  testing::RowTableDatabase store{{&AbstractTag::table(), &Tag::table(), &TemplateTag::table()}};
  // Must stay below store: members are initialised in declaration order, and this reference comes
  // from it.
  db::Database& db = store.db();

  // Sorting frees the expectations from row order, so expected lists must be written sorted.
  // Duplicates stay in, so a join that doubled a row would fail.
  QStringList ids(const std::vector<TypedTag>& typed) {
    QStringList out;
    for (const auto& t : typed) out << t.tag.id;
    out.sort();
    return out;
  }
};

TEST_F(TagStoreTest, JoinedQueriesLeaveOutTagsWithoutATypeAndSpanTagsOffSessions) {
  insertAbstractTag(db, type("t1", "race", QStringLiteral("Race")));
  insertTag(db, tag("on-session", "t1", 3, 3, QStringLiteral("s1")));
  insertTag(db, tag("on-day", "t1", 3, 3));
  // Its type has no row, yet the insert has to succeed: the joined queries drop this tag, while
  // the lookup of session ids by tag still finds it.
  insertTag(db, tag("orphan", "missing", 3, 3, QStringLiteral("s1")));

  EXPECT_EQ(ids(getAllTypedTags(db)), (QStringList{"on-day", "on-session"}));
  const auto forSession = getTagsForSessions(db, {QStringLiteral("s1")});
  ASSERT_EQ(forSession.size(), 1u);
  EXPECT_EQ(forSession.front().id, "on-session");
  EXPECT_EQ(forSession.front().displayName(), "Race");
  // An empty list of sessions selects nothing, rather than lifting the filter.
  EXPECT_TRUE(getTagsForSessions(db, {}).empty());
  const auto bySession = getTrainingSessionIdsByTags(db, {"on-session", "on-day", "orphan"});
  EXPECT_EQ(bySession.value("orphan"), QStringList{"s1"});
  EXPECT_FALSE(bySession.contains("on-day"));
}

TEST_F(TagStoreTest, RangeTakesTagsByTheirFirstCalendarDay) {
  insertAbstractTag(db, type("t1", "race", std::nullopt));
  // Overlaps the range of 3 to 5 May but starts on the 1st, so it is left out; "last-day" starts
  // on the 5th and counts although it ends on the 6th.
  insertTag(db, tag("before-and-into", "t1", 1, 4));
  insertTag(db, tag("first-day", "t1", 3, 3));
  insertTag(db, tag("last-day", "t1", 5, 6));
  insertTag(db, tag("after", "t1", 6, 6));
  // Bounds at midnight and at noon: the day counts, not the hour.
  EXPECT_EQ(ids(getTagsForRange(db, at(3, 0), at(5, 0))), (QStringList{"first-day", "last-day"}));
  // Both tags start at 09:00, so comparing times would lose "first-day" to the 15:00 lower bound
  // and "last-day" to the 08:00 upper one.
  EXPECT_EQ(ids(getTagsForRange(db, at(3, 15), at(5, 8))), (QStringList{"first-day", "last-day"}));
}

TEST_F(TagStoreTest, ReinsertingReplacesEveryColumn) {
  insertAbstractTag(db, type("t1", "race", std::nullopt));
  Tag t = tag("x", "t1", 3, 3);
  t.comment = QStringLiteral("windy");
  insertTag(db, t);
  t.comment.reset();
  // The same id with a null comment: a replace that skipped null columns would leave "windy"
  // behind.
  insertTag(db, t);
  const auto all = getAllTypedTags(db);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_FALSE(all.front().tag.comment.has_value());
}

TEST_F(TagStoreTest, NamesAreFoundWithoutCaseAndBlanksAndSuggestedSorted) {
  insertAbstractTag(db, type("b1", "b_code", QStringLiteral("B")));
  insertAbstractTag(db, type("a1", "a_code", QStringLiteral("A")));
  insertAbstractTag(db, type("b2", "other", QStringLiteral("B")));
  // An empty custom name still counts as a name, so the code does not stand in for it: the type is
  // neither found as "has_code" nor suggested. With nullopt, as in the next row, the code is used.
  insertAbstractTag(db, type("empty", "has_code", QStringLiteral("")));
  insertAbstractTag(db, type("code-only", "Long_Run", std::nullopt));

  EXPECT_EQ(findAbstractTagByName(db, QStringLiteral("  b ")).value().id, "b1");
  EXPECT_EQ(findAbstractTagByName(db, QStringLiteral("long_run")).value().id, "code-only");
  EXPECT_FALSE(findAbstractTagByName(db, QStringLiteral("has_code")).has_value());
  EXPECT_EQ(getTagNameSuggestions(db), (QStringList{"A", "B", "Long_Run"}));
  // Caught by hand because the text matters: it quotes the stored name "A", not the typed " a".
  try {
    validateTagNameUnique(db, QStringLiteral(" a"));
    ADD_FAILURE() << "a taken name passed";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "A tag with the name \"A\" already exists");
  }
  EXPECT_NO_THROW(validateTagNameUnique(db, QStringLiteral("C")));
}

TEST_F(TagStoreTest, DeletingATypeTakesItsTagsAndTemplateTagsAndIsCountedFirst) {
  insertAbstractTag(db, type("t1", "race", std::nullopt));
  insertAbstractTag(db, type("t2", "easy", std::nullopt));
  insertTag(db, tag("a", "t1", 3, 3, QStringLiteral("s1")));
  insertTag(db, tag("b", "t1", 4, 4));
  insertTag(db, tag("c", "t2", 4, 4));
  addTemplateTag(db, "tpl1", "t1");
  addTemplateTag(db, "tpl2", "t1");
  const auto uses = countAbstractTagUses(db, "t1");
  EXPECT_EQ(uses.tags, 2);
  EXPECT_EQ(uses.templates, 2);
  deleteAbstractTag(db, "t1");
  // Counts the table directly, since getAllTypedTags hides tags without a type and would also hide
  // any left behind by the delete.
  EXPECT_EQ(db.from<Tag>().where(QStringLiteral("abstract_tag_id"), QStringLiteral("t1")).count(), 0);
  EXPECT_EQ(db.from<TemplateTag>().where(QStringLiteral("abstract_tag_id"), QStringLiteral("t1")).count(), 0);
  EXPECT_EQ(db.from<AbstractTag>().count(), 1);
  EXPECT_EQ(ids(getAllTypedTags(db)), QStringList{"c"});
}

TEST_F(TagStoreTest, UpdateKeepsTheIdAndNewCustomIdsNeverOverwrite) {
  insertAbstractTag(db, type("custom_Run", "Run", QStringLiteral("Run")));
  // The id argument picks the row; the "ignored" id inside the new values must not be written.
  updateAbstractTag(db, "custom_Run", type("ignored", "Jog", QStringLiteral("Jog"), "#ff00ff00"));
  const auto rows = getAbstractTags(db);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().id, "custom_Run");
  EXPECT_EQ(rows.front().customName, QStringLiteral("Jog"));
  // The renamed type still holds "custom_Run": a new "Run" gets the next free id.
  EXPECT_EQ(freeCustomTagId(db, "Run"), "custom_Run_2");
  insertAbstractTag(db, type("custom_Run_2", "Run", QStringLiteral("Run")));
  EXPECT_EQ(freeCustomTagId(db, "Run"), "custom_Run_3");
  EXPECT_EQ(freeCustomTagId(db, "Swim"), "custom_Swim");
}

TEST_F(TagStoreTest, AssignmentStoresEachSessionOrDayTypePairOnce) {
  insertAbstractTag(db, type("t1", "race", std::nullopt));
  insertAbstractTag(db, type("t2", "easy", std::nullopt));
  insertTag(db, tag("old", "t1", 3, 3, QStringLiteral("s1")));
  // n1 repeats the stored "old", n3 repeats n2 within the batch, and n5 repeats n4 on the same day
  // without a session. n6 has another day, so it is kept.
  const auto stored = assignTags(db, {tag("n1", "t1", 3, 3, QStringLiteral("s1")), tag("n2", "t2", 3, 3, QStringLiteral("s1")),
                                      tag("n3", "t2", 3, 3, QStringLiteral("s1")), tag("n4", "t2", 4, 4),
                                      tag("n5", "t2", 4, 4), tag("n6", "t2", 5, 5)});
  QStringList storedIds;
  for (const auto& t : stored) storedIds << t.id;
  EXPECT_EQ(storedIds, (QStringList{"n2", "n4", "n6"}));
  // "old" plus the three new tags.
  EXPECT_EQ(db.from<Tag>().count(), 4);
}

TEST_F(TagStoreTest, GetOrCreateTakesTheFirstOfNamesThatDifferInCase) {
  insertAbstractTag(db, type("first", "tempo", QStringLiteral("Tempo")));
  insertAbstractTag(db, type("second", "TEMPO", QStringLiteral("TEMPO")));
  int n = 0;
  // The blank name yields no id, so four names give three ids and positions need not match the
  // input. "long run" reuses the type just made for "Long Run"; a second call of the generator
  // would show as "new-2".
  const auto got = getOrCreateAbstractTagIdsByName(db, {"tempo", "  ", "Long Run", "long run"},
                                                   [&n] { return QStringLiteral("new-%1").arg(++n); });
  EXPECT_EQ(got, (QStringList{"first", "new-1", "new-1"}));
  const auto made = findAbstractTagByName(db, "long run").value();
  EXPECT_EQ(made.tagTypeCode, "long_run");
  EXPECT_EQ(made.customName, QStringLiteral("Long Run"));
}

TEST(TagModelTest, MapsEqualityAndQueryRowReaders) {
  TypedTag typed{tag("x", "t1", 3, 3), type("t1", "race", std::nullopt, "0xFF112233")};
  const TagModel m = TagModel::fromEntity(typed);
  const Json map = m.toMap();
  std::vector<std::string> keys;
  for (const auto& [k, v] : map.items()) keys.push_back(k);
  // Compares the order of the keys too, which is not alphabetical.
  EXPECT_EQ(keys, (std::vector<std::string>{"integration", "id", "tag_type_code", "start_time", "end_time", "start_day",
                                            "end_day", "comment", "custom_name", "color", "abstract_tag_id",
                                            "session_id"}));
  EXPECT_EQ(map["start_time"].get<qint64>(), at(3, 9).toMSecsSinceEpoch());
  const Json prefixed = m.toMapDomainPrefixed();
  EXPECT_EQ(prefixed.begin().key(), "domainType");
  // A missing session is written as an explicit null. contains comes first because reading an
  // absent key of a const Json is undefined.
  EXPECT_TRUE(prefixed.contains("tag.session_id") && prefixed["tag.session_id"].is_null());

  TagModel other = m;
  other.sessionId = QStringLiteral("another");
  other.abstractTagId = QStringLiteral("another");
  // The session and type ids take no part in equality, and the hash has to agree with that; the
  // colour does take part.
  EXPECT_EQ(m, other);
  EXPECT_EQ(m.hash(), other.hash());
  other.color = QStringLiteral("#000000");
  EXPECT_FALSE(m == other);

  // The row gives no colour, so the reader falls back to opaque black.
  const Json row = {{"_tagObjects", Json::array({Json{{"id", "q"}, {"tagTypeCode", "race"}}})}};
  const auto read = tagModelsFromSessionDataRow(row);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.front().color, "0xFF000000");
  EXPECT_EQ(read.front().colorAsColor(), QColor(Qt::black));
  EXPECT_TRUE(tagModelsFromSessionDataRow(Json::object()).empty());
}

TEST(TagModelTest, ColourTexts) {
  struct Case {
    const char* text;
    std::optional<QRgb> argb;
  };
  // Six hex digits get full alpha, eight carry it first. Decimal texts are read as 32-bit values,
  // signed or not: 4294901760 and -65536 are both 0xFFFF0000. Colour names are refused.
  const Case cases[] = {{"#ff0000", 0xFFFF0000}, {"#80ff0000", 0x80FF0000}, {"0xFF3B82F6", 0xFF3B82F6},
                        {"00ff00", 0xFF00FF00}, {"4294901760", 0xFFFF0000}, {"-65536", 0xFFFF0000},
                        {"#zzz", std::nullopt}, {"", std::nullopt},      {"blue", std::nullopt}};
  for (const auto& c : cases) {
    const auto got = parseTagColor(QString::fromLatin1(c.text));
    ASSERT_EQ(got.has_value(), c.argb.has_value()) << c.text;
    if (c.argb) {
      // rgba keeps the alpha; rgb would report 0x80FF0000 as opaque.
      EXPECT_EQ(got->rgba(), *c.argb) << c.text;
    }
  }
}

TEST_F(TagStoreTest, ControllerFollowsTheTypesAndSuggestsByName) {
  TagController controller;
  EXPECT_TRUE(controller.getAbstractTagSuggestions({}).empty());
  insertAbstractTag(db, type("t1", "long_run", QStringLiteral("Long Run")));
  insertAbstractTag(db, type("t2", "recovery", std::nullopt));
  controller.initialize(db);
  EXPECT_THROW(controller.initialize(db), std::logic_error);
  // The types arrive through events, not during initialize. An assertion, because the checks below
  // call front() on the suggestions.
  ASSERT_TRUE(test::pumpUntil([&] { return controller.abstractTags().size() == 2; }));
  EXPECT_EQ(controller.getAbstractTagSuggestions({}).size(), 2u);
  // Matches inside "Long Run" whatever the case; the code "long_run" has no space to match. "cov"
  // below finds t2 by its code, as it has no custom name.
  const auto ng = controller.getAbstractTagSuggestions(QStringLiteral("NG r"));
  ASSERT_EQ(ng.size(), 1u);
  EXPECT_EQ(ng.front().id, "t1");
  EXPECT_EQ(controller.getAbstractTagSuggestions(QStringLiteral("cov")).front().id, "t2");
  controller.insertAbstractTag(type("t3", "tempo", std::nullopt));
  EXPECT_TRUE(test::pumpUntil([&] { return controller.abstractTags().size() == 3; }));
}

}  // namespace
}  // namespace vadavuv::tags
