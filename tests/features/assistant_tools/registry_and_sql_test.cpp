// The registry's contract and the read-only SQL tool, on a temporary store.
#include "assistant_tools_fixture.h"

#include "features/assistant/engine/agent_widget_manager.h"
#include "features/assistant_tools/sqlite_query_tool.h"
#include "features/assistant_tools/tool_date_time.h"
#include "features/assistant_tools/tool_support.h"
#include "support/event_driving.h"

#include <gtest/gtest.h>

namespace vadavuv::assistant_tools::testing {
namespace {

// Checks the registry, the widget tool, the date readers, the SQL tool and the column check
// against exact texts and values. Most calls go through the fixture's registry; the SQL limits are
// tested on tools built directly, because the limits are handed over when the tool is made. Such
// tools answer through a callback, so those tests pump the event loop until the answer is there.
// The date and schema tests need no store at all.
TEST_F(AssistantToolsTest, TheRegistryHoldsTheTwentyFiveToolsInTheirOrderAndKeepsNamesAsReceived) {
  call("get_users_tags", Json::object());
  EXPECT_EQ(mcp_->toolNames(), assistantToolNames());
  EXPECT_EQ(mcp_->toolNames().size(), 25);
  EXPECT_EQ(mcp_->toolNames().front(), "sqlite_query");
  EXPECT_EQ(mcp_->toolNames().back(), "run_code");

  // The "mcp." prefix is ignored when the tool is looked up, but the result repeats the name as it
  // was sent.
  const auto prefixed = call("mcp.sqlite_query", Json{{"sql", "SELECT 1 AS one"}});
  EXPECT_EQ(prefixed.toolName, "mcp.sqlite_query");
  EXPECT_EQ(prefixed.result, Json::array({Json{{"one", 1}}}));
  const auto unknown = call("mcp.no_such_tool", Json{{"x", 1}});
  EXPECT_EQ(unknown.error, QString("Unknown tool: mcp.no_such_tool"));
  const Json json = unknown.toJson();
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  // The order counts as well as the names. "result" is written even for a failed call.
  EXPECT_EQ(keys, (std::vector<std::string>{"tool_name", "result", "error", "timestamp", "success", "arguments"}));
}

TEST_F(AssistantToolsTest, AWidgetGoesToTheChatThatAskedOrIsWrittenForEmbedding) {
  using assistant::AgentWidgetRenderStream;
  std::vector<std::pair<const void*, Json>> shown;
  // The registry whose widget stream the chats listen to.
  mcp_ = std::make_unique<assistant::MCP>();
  registerAssistantTools(*mcp_, services_);
  // The stream belongs to the registry, so it is taken from the new one, after the old registry
  // has been replaced.
  AgentWidgetRenderStream& stream = *mcp_->widgetStream();
  const int listener = stream.subscribe([&](const void* origin, const Json& spec) { shown.emplace_back(origin, spec); });
  // Only the addresses of these two serve as origins; their values are not read. Two separate
  // objects are needed to tell the senders apart.
  const int chat = 0;
  const int code = 0;
  {
    // Widgets shown while this scope lives carry `&chat` as their origin. The inner block ends it
    // before the next origin is set.
    AgentWidgetRenderStream::OriginScope scope(stream, &chat);
    EXPECT_EQ(ok("show_widget", Json{{"version", 2}, {"title", "T"}, {"explanation", "why"}}),
              (Json{{"success", true}, {"message_to_user", "Widget displayed successfully"}}));
  }
  {
    // Code shows its widgets in the chat that ran it, though they come later.
    AgentWidgetRenderStream::OriginScope scope(stream, &code);
    // Declared before the call because the callback writes to it; the wait stays in this block for
    // the same reason.
    std::optional<assistant::ToolExecutionResult> ran;
    mcp_->execute(assistant::ToolCall{"run_code", Json{{"code", "function main() return show_widget({version = 2, title = 'C'}) end"}}, std::nullopt},
                  nullptr, [&](assistant::ToolExecutionResult r) { ran = std::move(r); });
    ASSERT_TRUE(test::pumpUntil([&] { return ran.has_value(); }));
  }
  // The listener refers to `shown`, a local of this test, while the registry is a member of the
  // fixture and lives longer.
  stream.unsubscribe(listener);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, &chat);
  // The explanation is accepted as an argument but is not part of the widget that the chat
  // receives.
  EXPECT_EQ(shown[0].second, (Json{{"version", 2}, {"title", "T"}}));
  EXPECT_EQ(shown[1].first, &code);
  EXPECT_EQ(shown[1].second["title"], "C");

  // The widget's own id is kept, while the missing title and layout are filled in. The top-level
  // "x" of 3 does not reach the markup: the layout starts at 0,0 with a size of 2 by 2.
  const Json embedded = ok("show_widget", Json{{"vadavuv_widget", {{"version", 2}, {"id", "w1"}, {"x", 3}}}, {"embed_in_markdown", true}});
  EXPECT_EQ(embedded["widget_id"], "w1");
  EXPECT_EQ(embedded["markdown_syntax"],
            R"(@@widget[w1] {"version":2,"title":"Embedded Widget","layout":{"x":0,"y":0,"z":0,"width":2,"height":2}})");
  const Json unnamed = ok("show_widget", Json{{"vadavuv_widget", "{\"version\": 2}"}, {"embed_in_markdown", true}});
  // Without an id, one is built from the current time in milliseconds. It can be predicted here
  // because the fixture's clock stands still.
  EXPECT_EQ(unnamed["widget_id"], s(QStringLiteral("widget_%1").arg(now_.milliseconds())));
  struct Case {
    Json arguments;
    const char* error;
  };
  // Bare fields at the top level were taken as a widget with version 2 above; with version 1 they
  // are not, so the first case counts as having no widget. The last case is valid JSON, but a list
  // and not an object.
  const std::vector<Case> cases = {
      {Json{{"version", 1}, {"title", "T"}}, "Invalid argument(s): vadavuv_widget parameter is required"},
      {Json{{"vadavuv_widget", 5}}, "Invalid argument(s): vadavuv_widget parameter must be either a Map or JSON string, got: int"},
      {Json{{"vadavuv_widget", "[1]"}}, "Invalid argument(s): Invalid JSON string for vadavuv_widget parameter: the text is not one JSON object"},
  };
  for (const auto& c : cases) EXPECT_EQ(call("show_widget", c.arguments).error, QString(c.error)) << c.arguments.dump();
}

TEST(ToolDateTime, TextsReadAsTheToolsRulesSay) {
  struct Case {
    const char* text;
    bool reads;
    QDate written;
    bool zone;
    qint64 utcSeconds;  // with a zone: the UTC moment
  };
  const auto utc = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch(); };
  // The written date is the one in the text, even where UTC is on another day: 01:00 on the 16th
  // at +02:00 is 23:00 UTC on the 15th. Parts out of range carry over, so month 13 of 2025 becomes
  // January 2026, 30 February becomes 2 March, and 24:00 the next day. A zone without a time is
  // not read.
  const std::vector<Case> cases = {
      {"2025-01-15", true, QDate(2025, 1, 15), false, 0},
      {"20250115", true, QDate(2025, 1, 15), false, 0},
      {"2025-01-15T23:30:00Z", true, QDate(2025, 1, 15), true, utc(2025, 1, 15, 23, 30)},
      {"2025-01-16T01:00:00+02:00", true, QDate(2025, 1, 16), true, utc(2025, 1, 15, 23, 0)},
      {"2025-01-16 01:00 +0200", true, QDate(2025, 1, 16), true, utc(2025, 1, 15, 23, 0)},
      {"2025-01-15T0930", true, QDate(2025, 1, 15), false, 0},
      {"2025-01-15T09:30:00,5z", true, QDate(2025, 1, 15), true, utc(2025, 1, 15, 9, 30)},
      {"2025-13-01", true, QDate(2026, 1, 1), false, 0},
      {"2025-02-30", true, QDate(2025, 3, 2), false, 0},
      {"2025-01-15T24:00", true, QDate(2025, 1, 16), false, 0},
      {"+012025-01-15", true, QDate(12025, 1, 15), false, 0},
      {"15.1.2025", false, {}, false, 0},
      {"2025-01-15T09:30:00Z junk", false, {}, false, 0},
      {"next Tuesday", false, {}, false, 0},
      {"2025-01-15Z", false, {}, false, 0},
  };
  for (const auto& c : cases) {
    const auto r = readToolDateTime(QString::fromLatin1(c.text));
    // Has to stop the test on a mismatch, since the value is dereferenced below.
    ASSERT_EQ(r.has_value(), c.reads) << c.text;
    if (!r) continue;
    EXPECT_EQ(r->writtenDate, c.written) << c.text;
    EXPECT_EQ(r->hasZone, c.zone) << c.text;
    // The moment is in UTC exactly when the text names a zone; otherwise it stays local, and no
    // UTC value is compared.
    EXPECT_EQ(r->moment.isUtc(), c.zone) << c.text;
    if (c.zone) {
      // The integer division drops fractions, so 09:30:00,5 compares equal to 09:30:00.
      EXPECT_EQ(r->moment.milliseconds() / 1000, c.utcSeconds) << c.text;
    }
  }
  // Reading a day is more lenient than reading a date-time: single digits will do, and what
  // follows the date is ignored. The year still has to come first.
  EXPECT_EQ(readToolDay("2025-1-5"), QDate(2025, 1, 5));
  EXPECT_EQ(readToolDay("2025-01-05T10:00 whatever"), QDate(2025, 1, 5));
  EXPECT_FALSE(readToolDay("05.01.2025"));
  EXPECT_EQ(titleDate(QDate(2025, 1, 5)), "Jan 05, 2025");
}

TEST_F(AssistantToolsTest, SqlReadsWithParametersAndRefusesEveryWayToChangeOrEscapeTheStore) {
  // The only tag in the store; the count at the end of the test would show a row added or deleted.
  storeTag("t1", "easy");
  // Leading blanks and a lower-case keyword are accepted. The parameters fill the question marks
  // in order, "t1" for the id and the number 1 for the second.
  const Json read = ok("sqlite_query", Json{{"sql", "  select id, tag_type_code AS code, 2.5 AS r, NULL AS n FROM abstract_tags WHERE id = ? AND ? = 1"},
                                            {"parameters", {"t1", 1}}});
  EXPECT_EQ(read, Json::array({Json{{"id", "t1"}, {"code", "easy"}, {"r", 2.5}, {"n", nullptr}}}));
  const Json pragma = ok("sqlite_query", Json{{"sql", "PRAGMA table_info(abstract_tags)"}});
  // `table_info` gives one row for each column, so this is the number of columns of the table.
  EXPECT_EQ(pragma.size(), 5u);

  struct Attack {
    const char* sql;
    const char* errorHas;
  };
  // The expected texts show which stage stops a statement. The first word and the number of
  // statements give the "Only ..." messages; a DELETE behind a WITH has an allowed first word and
  // ends at "not authorized". Endless reads end at a bound: bare numbers reach 50000 rows first,
  // while rows of 1000 characters reach 32 MB after roughly 33000.
  const std::vector<Attack> attacks = {
      {"WITH x AS (SELECT 1) DELETE FROM abstract_tags", "not authorized"},
      {"PRAGMA user_version = 7", "not authorized"},
      {"PRAGMA writable_schema = 1", "not authorized"},
      {"SELECT 1; DELETE FROM abstract_tags", "Only one statement"},
      {"SELECT 1; ATTACH DATABASE '/tmp/x.db' AS x", "Only one statement"},
      {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c", "more than 50000 rows"},
      {"SELECT load_extension('/tmp/evil')", "not authorized"},
      // A pointer inside the library, read or replaced.
      {"SELECT hex(fts3_tokenizer('simple'))", "The SQL function fts3_tokenizer is not allowed"},
      {"SELECT fts3_tokenizer('simple', x'0000000000000000')", "The SQL function fts3_tokenizer is not allowed"},
      {"SELECT id FROM abstract_tags WHERE FTS3_TOKENIZER('porter') IS NOT NULL", "The SQL function fts3_tokenizer is not allowed"},
      {"WITH x AS (SELECT 1) INSERT INTO abstract_tags (id, tag_type_code) VALUES ('y', 'y')", "not authorized"},
      {"WITH x AS (SELECT 1) UPDATE abstract_tags SET color = 'red'", "not authorized"},
      {"PRAGMA query_only = 0", "not authorized"},
      {"PRAGMA journal_mode = DELETE", "not authorized"},
      {"PRAGMA foreign_keys = OFF", "not authorized"},
      {"ATTACH DATABASE '/tmp/x.db' AS x", "Only SELECT, WITH, and PRAGMA queries are allowed"},
      {"SELECT 1 -- one\n; SELECT 2", "Only one statement"},
      {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT printf('%.1000c', 'x') FROM c", "larger than 32 MB"},
      {"DELETE FROM abstract_tags", "Only SELECT, WITH, and PRAGMA queries are allowed"},
      {"   ", "Only SELECT, WITH, and PRAGMA queries are allowed"},
      {"", "SQL query cannot be empty"},
  };
  for (const auto& a : attacks) {
    const auto r = call("sqlite_query", Json{{"sql", a.sql}});
    ASSERT_TRUE(r.error) << a.sql;
    EXPECT_TRUE(r.error->contains(QString::fromLatin1(a.errorHas))) << a.sql << " -> " << r.error->toStdString();
    // A failed query also reports its text as sent, and its parameters as an empty list when none
    // were given.
    ASSERT_TRUE(r.metadata) << a.sql;
    EXPECT_EQ((*r.metadata)["query"], a.sql);
    EXPECT_EQ((*r.metadata)["parameters"], Json::array());
  }
  EXPECT_EQ(call("sqlite_query", Json{{"sql", ""}}).error, QString("Invalid argument(s): SQL query cannot be empty"));
  // The functions a read needs are there.
  EXPECT_EQ(ok("sqlite_query", Json{{"sql", "SELECT round(2.567, 1) AS r, date('2026-03-14', '+1 day') AS d, "
                                            "json_extract('{\"a\":1}', '$.a') AS j, '{\"a\":2}' ->> '$.a' AS k, "
                                            "upper(printf('%s', 'x')) AS u, count(*) OVER () AS c, sqrt(16) AS s"}}),
            Json::array({Json{{"r", 2.6}, {"d", "2026-03-15"}, {"j", 1}, {"k", 2}, {"u", "X"}, {"c", 1}, {"s", 4.0}}}));
  // What follows the statement may be blanks and comments; a parameter is a value, never SQL.
  EXPECT_EQ(ok("sqlite_query", Json{{"sql", "SELECT 1 AS one; -- done\n  "}}), Json::array({Json{{"one", 1}}}));
  // The whole text is compared with the ids as one value, so nothing matches and the answer is an
  // empty list.
  EXPECT_EQ(ok("sqlite_query", Json{{"sql", "SELECT id FROM abstract_tags WHERE id = ?"}, {"parameters", {"'; DROP TABLE abstract_tags; --"}}}),
            Json::array());
  EXPECT_EQ(rows("SELECT count(*) FROM abstract_tags"), 1);
  EXPECT_EQ(rows("PRAGMA user_version") == 7, false);
}

TEST_F(AssistantToolsTest, AnEndlessQueryStopsAtItsDeadlineAndALargeResultAtItsSize) {
  // The deadline clock moves a second each time the statement looks at it.
  auto ticks = std::make_shared<std::int64_t>(0);
  // The clock answers 0, 1, 2 and so on in seconds, so the limit of 10 s is reached after a
  // handful of looks and not after ten real seconds. The counter is shared with the lambda, which
  // keeps it alive as long as the tool holds the clock.
  SqlQueryLimits limits;
  limits.clock = [ticks] { return std::chrono::nanoseconds(std::chrono::seconds((*ticks)++)); };
  auto endless = sqliteQueryTool(services_, limits);
  std::optional<Json> answer;
  // The count never produces a row, so neither the row bound nor the size bound can end this
  // query; only the deadline does.
  endless(Json{{"sql", "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"}},
          [&](assistant::ToolReply r) { answer = r.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
  EXPECT_EQ((*answer)["success"], false);
  EXPECT_EQ((*answer)["error"], "Query stopped: time limit of 10 s reached");

  SqlQueryLimits small;
  // The texts of 500 and 600 bytes each fit into 1000, but together they make 1100, so it is the
  // sum that is refused.
  small.maxBytes = 1000;
  auto sized = sqliteQueryTool(services_, small);
  // Needed before every further call: with the old answer still in place the wait would return at
  // once and the old text would be checked.
  answer.reset();
  sized(Json{{"sql", "SELECT printf('%.500c', 'x') AS big UNION ALL SELECT printf('%.600c', 'y')"}},
        [&](assistant::ToolReply r) { answer = r.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(QString::fromStdString((*answer)["error"].get<std::string>()).startsWith("Query stopped: the result is larger than"));

  // One value past the bound is refused by its size, before it is copied (a 20 MB blob once
  // took 931 MB and 14 s as a list of numbers before the refusal).
  for (const char* sql : {"SELECT 1 AS a, zeroblob(2000) AS b", "SELECT 1 AS a, printf('%.2000c', 'x') AS b"}) {
    answer.reset();
    // Blob and text are both measured at 2000 bytes against the bound of 1000. The message names
    // the column by its alias and counts rows from 1.
    sized(Json{{"sql", sql}}, [&](assistant::ToolReply r) { answer = r.value; });
    ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ((*answer)["error"],
              "Query stopped: the value of column \"b\" in row 1 is larger than the 1000 bytes a whole result may take; leave "
              "the column out or take a part of it (substr)")
        << sql;
  }
  answer.reset();
  // Built with the default limits. The blob has 20 MB of raw bytes and is still refused under a
  // bound of 32 MB: written as a list of numbers, every zero takes a digit and a comma, about 40
  // MB.
  auto whole = sqliteQueryTool(services_);
  whole(Json{{"sql", "SELECT zeroblob(20 * 1024 * 1024) AS b"}}, [&](assistant::ToolReply r) { answer = r.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(QString::fromStdString((*answer)["error"].get<std::string>()).contains("is larger than the 32 MB")) << answer->dump();
}

TEST(DatabaseSchema, ColumnReferencesAreCheckedAgainstTheTablesTheStatementNames) {
  // Filled by hand with table names and their columns, so no database is opened.
  DatabaseSchema schema;
  schema.tables["tags"] = {"id", "start_day", "abstract_tag_id"};
  schema.tables["abstract_tags"] = {"id", "custom_name"};
  struct Case {
    const char* sql;
    QStringList problems;
  };
  // An alias leads to its own table: `t` is `tags`, so `t.custom_name` is reported although
  // `abstract_tags` has that column. Function calls, literals, arithmetic and names of three parts
  // are passed over, which is why `count(x)` gives no problem. A column in a WHERE clause is
  // reported together with its operator, as in "missing =".
  const std::vector<Case> cases = {
      {"SELECT id, start_day FROM tags", {}},
      {"SELECT id, nope FROM tags", {"Column not found: nope"}},
      {"SELECT t.id, a.custom_name FROM tags t JOIN abstract_tags AS a ON t.abstract_tag_id = a.id", {}},
      {"SELECT t.custom_name FROM tags t", {"Column not found: t.custom_name"}},
      {"SELECT count(x), 'lit', 42, id + 1, a.b.c FROM tags", {}},
      {"SELECT * FROM tags WHERE missing = 1 ORDER BY start_day DESC LIMIT 3", {"Column not found: missing ="}},
      {"SELECT * FROM tags WHERE id = 1 GROUP BY id ORDER BY gone", {"Column not found: gone"}},
  };
  for (const auto& c : cases) EXPECT_EQ(schema.validateColumnReferences(QString::fromLatin1(c.sql)), c.problems) << c.sql;
  // With no tables known there is nothing to check against, so no column is reported.
  EXPECT_TRUE(DatabaseSchema{}.validateColumnReferences("SELECT nope FROM x").isEmpty());
}

}  // namespace
}  // namespace vadavuv::assistant_tools::testing
