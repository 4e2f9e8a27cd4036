/*
 * Syncs Oura tags through a real backend client from a fake server into a test database, and
 * checks the result, the requests and the stored tags and types. entry() and page() build the
 * answers, and sync() runs the whole date range with a fixed colour index and counted ids, so that
 * outcomes can be predicted. The fixture keeps database, server and error codes for the length of
 * a test, so a second sync() meets the rows of the first.
 */
#include <gtest/gtest.h>

#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/oura/oura_tag_sync.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"
#include "support/row_table_fixture.h"

#include <QUrlQuery>

namespace vadavuv::tags {
namespace {

const QString kPath = QStringLiteral("/api/oura/proxy/v2/usercollection/enhanced_tag");

// Builds an entry whose optional fields are present but null. Without a name custom_name is null
// too, and the sync has to name the type from its code.
Json entry(const char* id, const char* code, std::optional<const char*> name = std::nullopt, const char* day = "2024-05-03") {
  Json e = {{"id", id}, {"tag_type_code", code}, {"start_time", std::string(day) + "T07:30:00+03:00"},
            {"end_time", nullptr}, {"start_day", day}, {"end_day", nullptr}, {"comment", nullptr}};
  e["custom_name"] = name ? Json(*name) : Json(nullptr);
  return e;
}

// A null next token marks the last page; with a token the sync asks for one more.
test::FakeHttpResponse page(const Json& data, const Json& next = nullptr) {
  return {200, QByteArray::fromStdString(Json{{"data", data}, {"next_token", next}}.dump())};
}

class OuraTagSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    http::BackendClientOptions options;
    // The address is read after start(), so the server has to be running before the options are
    // filled.
    options.baseUrl = server.baseUrl();
    // A 429 is the answer itself here, not waited out and asked again.
    options.rateLimitRetries = 0;
    backend = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
  }
  SyncStepResult sync() {
    OuraTagSyncOptions options;
    options.colorIndex = [] { return 5; };
    // The counter is a fixture member, not a local, so a second sync() in a test does not hand out
    // the same ids again.
    options.newId = [this] { return QStringLiteral("uuid-%1").arg(++ids); };
    return syncOuraTagsForRange(*backend, db, first, last, [this](const http::ApiError& e) { errors << e.errorCode(); },
                                options);
  }
  // Only "tags" counts the tags; another name counts the types.
  qint64 rows(const char* table) {
    return QLatin1String(table) == QLatin1String("tags") ? db.from<Tag>().count() : db.from<AbstractTag>().count();
  }
  AbstractTag typeOfTag(const QString& tagId) {
    for (const auto& t : getAllTypedTags(db))
      if (t.tag.id == tagId) return t.abstractTag;
    // ASSERT macros need a function returning void, so a missing tag is recorded here and an empty
    // type returned, which then fails the caller's comparison as well.
    ADD_FAILURE() << "no typed tag " << tagId.toStdString();
    return {};
  }

  testing::RowTableDatabase store{{&AbstractTag::table(), &Tag::table(), &TemplateTag::table()}};
  // Refers into store, which therefore has to be declared first: members are initialised in order
  // of declaration.
  db::Database& db = store.db();
  test::FakeHttpServer server;
  std::shared_ptr<http::BackendClient> backend;
  QDateTime first{QDate(2024, 5, 1), QTime(0, 0)};
  QDateTime last{QDate(2024, 5, 28), QTime(0, 0)};
  QStringList errors;
  int ids = 0;
};

TEST_F(OuraTagSyncTest, PagesFollowTheTokenAndASecondRunWritesNothing) {
  // The token holds a space and a slash, so it comes back intact only if the client encodes it in
  // the query.
  Json firstPage = Json::array();
  for (int i = 0; i < 3; ++i) firstPage.push_back(entry(("a" + std::to_string(i)).c_str(), "tag_generic_coffee"));
  // Six answers serve two runs of three requests. The third page has null data and no token, which
  // ends the run without an error.
  server.routeSequence(kPath, {page(firstPage, "tok en/1"), page(Json::array({entry("b0", "tag_generic_alcohol")}), "t2"),
                               page(nullptr), page(firstPage, "tok en/1"),
                               page(Json::array({entry("b0", "tag_generic_alcohol")}), "t2"), page(nullptr)});
  const auto result = sync();
  EXPECT_EQ(result.saved, 4);
  EXPECT_TRUE(result.ok());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  const QUrlQuery firstQuery(QUrl(requests[0].path).query());
  EXPECT_EQ(firstQuery.queryItemValue("start_date"), "2024-05-01");
  EXPECT_EQ(firstQuery.queryItemValue("end_date"), "2024-05-28");
  EXPECT_FALSE(firstQuery.hasQueryItem("next_token"));
  EXPECT_EQ(QUrlQuery(QUrl(requests[1].path).query()).queryItemValue("next_token", QUrl::FullyDecoded), "tok en/1");
  EXPECT_EQ(rows("tags"), 4);
  // Three coffee entries share one type and the alcohol entry adds the second.
  EXPECT_EQ(rows("abstract_tags"), 2);

  const auto coffee = typeOfTag("a0");
  EXPECT_EQ(coffee.id, "tag_generic_coffee");
  EXPECT_EQ(coffee.tagTypeCode, "tag_generic_coffee");
  // With no custom name the type is named after its code less "tag_": tag_generic_coffee becomes
  // generic_coffee.
  EXPECT_EQ(coffee.customName, QStringLiteral("generic_coffee"));
  EXPECT_EQ(coffee.integration, "oura");
  // The colour for index 5 is stored as the decimal text of its ARGB value, 4280391411.
  EXPECT_EQ(coffee.color, QString::number(0xFF2196F3u));
  const auto stored = getAllTypedTags(db).front().tag;
  // The null end_time of the entry is filled with the start.
  EXPECT_EQ(stored.endTime, stored.startTime);
  EXPECT_EQ(stored.startDay, QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
  EXPECT_EQ(stored.integration, "oura");

  const auto again = sync();
  // The four entries are recognised by their Oura ids, so nothing counts as saved.
  EXPECT_EQ(again.saved, 0);
  EXPECT_EQ(rows("tags"), 4);
  EXPECT_EQ(rows("abstract_tags"), 2);
}

TEST_F(OuraTagSyncTest, EveryTagLandsOnATypeThatExists) {
  AbstractTag mine;
  mine.id = "custom_Sauna";
  mine.tagTypeCode = "Sauna";
  mine.customName = QStringLiteral("Sauna");
  mine.integration = "vadavuv";
  mine.color = "#ff00ff00";
  insertAbstractTag(db, mine);
  // Copied from the Sauna type but with its name removed, so an entry can reach it only through
  // its code.
  AbstractTag plainCoded = mine;
  plainCoded.id = "legacy-id";
  plainCoded.tagTypeCode = "tag_generic_nap";
  plainCoded.customName.reset();
  insertAbstractTag(db, plainCoded);
  // "tag_sauna" has to meet the stored "Sauna" with the prefix dropped and case ignored.
  server.route(kPath, page(Json::array({
                          entry("by-name", "tag_sauna"),               // named like a type of the user's
                          entry("by-code", "tag_generic_nap"),         // a stored type has the code
                          entry("custom", "custom", "Cold plunge"),    // code and name make the id
                          entry("custom-again", "custom", "Cold plunge"),
                          entry("other-name", "custom", "Massage"),    // same code, another name: a type of its own
                          entry("no-code", "", "Stretch"),
                      })));
  const auto result = sync();
  EXPECT_EQ(result.saved, 6);
  struct Case {
    const char* tag;
    const char* type;
  };
  // A new type's id is code, underscore, name: "custom" and "Massage" give custom_Massage, and an
  // empty code gives _Stretch.
  for (const Case c : {Case{"by-name", "custom_Sauna"}, Case{"by-code", "legacy-id"}, Case{"custom", "custom_Cold plunge"},
                       Case{"custom-again", "custom_Cold plunge"}, Case{"other-name", "custom_Massage"},
                       Case{"no-code", "_Stretch"}})
    EXPECT_EQ(typeOfTag(c.tag).id, c.type) << c.tag;
  // Two types inserted above, plus Cold plunge, Massage and Stretch; the repeated Cold plunge adds
  // none.
  EXPECT_EQ(rows("abstract_tags"), 5);
  // Every stored tag is found by the joined queries.
  EXPECT_EQ(static_cast<qint64>(getAllTypedTags(db).size()), rows("tags"));
}

TEST_F(OuraTagSyncTest, FailuresStoreNothingAndSayWhy) {
  struct Case {
    const char* what;
    test::FakeHttpResponse answer;
    const char* code;
    QString message;
  };
  // None of these bodies carries an error code, so the code has to be derived from the status.
  const std::vector<Case> cases = {
      {"401", {401, "{}"}, "integrationUnauthorized", "Your Oura connection has expired. Please reconnect."},
      {"429", {429, "not json"}, "rateLimitExceeded", "Too many requests to Oura. Please try again in a few moments."},
      {"503", {503, "Service Unavailable", "text/plain"}, "providerApiError", "The Oura service is temporarily unavailable. Please try again."},
  };
  for (const auto& c : cases) {
    errors.clear();
    // A first page that reads well, then the failure: the first page's entries are dropped too.
    server.routeSequence(kPath, {page(Json::array({entry("x", "tag_generic_coffee")}), "more"), c.answer});
    const auto result = sync();
    EXPECT_EQ(result.fetchFailure, c.message) << c.what;
    EXPECT_EQ(errors, QStringList{QString::fromLatin1(c.code)}) << c.what;
    EXPECT_EQ(rows("tags"), 0) << c.what;
  }
  // A dropped connection brings no status at all; the test asks only that some failure is
  // reported.
  test::FakeHttpResponse drop;
  drop.dropConnection = true;
  server.route(kPath, drop);
  EXPECT_TRUE(sync().fetchFailure.has_value());
  EXPECT_EQ(rows("tags"), 0);
}

TEST_F(OuraTagSyncTest, NullDataAndBadEntriesAreSkipped) {
  Json bad = entry("bad-time", "tag_generic_coffee");
  bad["start_time"] = "yesterday";
  // The key is erased, so the id is absent rather than an empty string.
  Json noId = entry("", "tag_generic_coffee");
  noId.erase("id");
  // Null data with a token does not end the paging: the good entry arrives on the second page.
  server.routeSequence(kPath, {page(nullptr, "next"), page(Json::array({bad, noId, entry("good", "tag_generic_coffee")}))});
  const auto result = sync();
  EXPECT_EQ(result.saved, 1);
  EXPECT_EQ(result.failed, 2);
  EXPECT_EQ(rows("tags"), 1);
}

}  // namespace
}  // namespace vadavuv::tags
