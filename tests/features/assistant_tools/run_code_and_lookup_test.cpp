// Assistant code in the sandbox, the lookups and the pages the tools open.
#include "assistant_tools_fixture.h"

#include "core/metric_availability.h"
#include "core/queryable_metrics_provider.h"
#include "features/assistant_tools/code_run_errors.h"
#include "scripting/lua_sandbox.h"
#include "support/event_driving.h"

#include <gtest/gtest.h>

#include <atomic>

namespace vadavuv::assistant_tools::testing {
namespace {

// A clock that only moves when the run asks it (each look: a second), so limits are reached
// after a fixed number of looks, never by the machine's speed.
class SteppingClock : public scripting::ScriptClock {
 public:
  // The first look gives 0 s, the next 1 s, and so on, so a limit of 30 s is reached after about
  // thirty looks. Reading the time changes it: an extra look anywhere in the run brings the limit
  // nearer.
  std::chrono::nanoseconds now() const override { return std::chrono::seconds(ticks_++); }

 private:
  // Mutable because now() is const in the interface and still has to advance the count; atomic so
  // that two looks from different threads can't get the same second.
  mutable std::atomic<std::int64_t> ticks_{0};
};

// Two ways into the tool are compared. call() goes through the registry and gives what the
// assistant would see, while runCodeTool() is called directly further down to read the whole reply
// map, with its logs, tool calls and structured errors.
TEST_F(AssistantToolsTest, CodeCallsToolsLogsAndReturnsItsValueWithEveryCallRecorded) {
  storeTag("t", "easy");
  const auto r = call("run_code", Json{{"code", R"(
function main()
  log("start")
  logger.log(42)
  local tags = get_users_tags()
  local ok, err = pcall(assign_tag, {tagId = "missing", dates = {"2025-01-15"}})
  log(ok)
  local made = call_tool("create_tag", {name = "Hill"})
  return {count = #tags, first = tags[1].name, real = 300.0, caught = (err:find("Tool assign_tag failed.", 1, true) == 1),
          empty = json.array(), made = made.tagId}
end
)"}});
  // The code caught the failure and returned: its value reaches the assistant, with the failure.
  ASSERT_FALSE(r.error) << r.error.value_or("").toStdString();
  // The Lua side searches with plain matching from position 1, so the dot in the message is an
  // ordinary character, and a result of 1 means the caught error begins with that sentence.
  EXPECT_EQ(r.result["result"]["caught"], true);
  ASSERT_EQ(r.result["errors"].size(), 1u);
  EXPECT_TRUE(QString::fromStdString(r.result["errors"][0].get<std::string>()).startsWith("Tool assign_tag failed."));
  const auto direct = call("run_code", Json{{"code", "function main() return 1 end"}});
  EXPECT_EQ(direct.result["result"], 1);
  EXPECT_EQ(direct.result["success"], true);

  // The whole map of a run that caught a failure, as the tool gave it.
  auto tool = runCodeTool(mcp_.get());
  // The reply may come after the call returns, so it is stored in an optional that the callback
  // holds by reference, and the events are pumped until it is filled. The assertion on the pump
  // also keeps the dereferences below from touching an empty optional.
  std::optional<Json> map;
  tool(Json{{"code", "function main()\n  log('x')\n  pcall(assign_tag, {tagId = 'missing', dates = {'2025-01-15'}})\n  return {real = 300.0, empty = json.array(), n = 2}\nend"}},
       [&](assistant::ToolReply reply) { map = reply.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return map.has_value(); }));
  EXPECT_EQ((*map)["success"], true);
  EXPECT_FALSE(map->contains("error"));
  // The text is compared, not the parsed value, because three things show only there: 300.0 stays
  // a real number, json.array() stays [] and does not turn into {}, and the keys come out sorted
  // although the code wrote real, empty, n.
  EXPECT_EQ((*map)["result"].dump(), R"({"empty":[],"n":2,"real":300.0})");
  EXPECT_EQ((*map)["logs"], Json::array({"x"}));
  ASSERT_EQ((*map)["tool_calls"].size(), 1u);
  EXPECT_EQ((*map)["tool_calls"][0]["tool_name"], "assign_tag");
  EXPECT_TRUE(QString::fromStdString((*map)["tool_calls"][0]["error"].get<std::string>()).startsWith("Tool assign_tag failed.\nError: Invalid argument(s): AbstractTag with ID \"missing\" not found"));
  ASSERT_EQ((*map)["structured_errors"].size(), 1u);
  // A tool failure that the code caught is still reported as a toolError, even though success is
  // true and the map has no "error" key. Success tells how the program ended, not whether each
  // tool call worked.
  EXPECT_EQ((*map)["structured_errors"][0]["type"], "toolError");
  EXPECT_EQ((*map)["structured_errors"][0]["fix_suggestion"], "Check that the resource exists and you have access to it.");
  EXPECT_EQ(rows("SELECT count(*) FROM abstract_tags WHERE custom_name = 'Hill'"), 1) << "the first run's tool call was made";
}

// The check reads the code as Lua does: the word "require" in a string or a comment loads
// nothing and passes; a call of require names what it would load.
TEST_F(AssistantToolsTest, TheCodeCheckRefusesRequireByWhatItWouldLoad) {
  struct Case {
    const char* name;
    const char* code;
    const char* refusal;  // empty: the run passes and returns 1
  };
  // When require is called with a literal, the refusal names that literal, such as lfs. When the
  // argument is a variable, or the function is only read and kept, there is no module to name and
  // the refusal says "require" itself. The last two cases share one table constructor: setting the
  // key passes, and reading t["require"] is what gets refused, even on a table that is not _G.
  const std::vector<Case> cases = {
      {"the word in a string", "function main()\n  log(\"require\", \"x\")\n  local w = 'require'\n  return 1\nend", ""},
      {"the word in comments", "-- we require nothing\n--[[ require('socket') ]]\nfunction main() return 1 end", ""},
      {"the word in a long string", "local s = [==[require \"socket\"]==]\nfunction main() return 1 end", ""},
      {"a name that holds the word", "local required = 1\nfunction main() return required end", ""},
      {"a call with a string", "local m = require \"lfs\"\nfunction main() return 1 end", "Import \"lfs\" is not allowed in sandboxed code execution"},
      {"a call in brackets", "local m = require ( 'socket.http' )\nfunction main() return 1 end",
       "Import \"socket.http\" is not allowed in sandboxed code execution"},
      {"a call with a long string", "local m = require [[ffi]]\nfunction main() return 1 end", "Import \"ffi\" is not allowed in sandboxed code execution"},
      {"the function itself", "local r = require\nfunction main() return 1 end", "Import \"require\" is not allowed in sandboxed code execution"},
      {"a call with a name", "local n = 'x'\nlocal m = require(n)\nfunction main() return 1 end",
       "Import \"require\" is not allowed in sandboxed code execution"},
      // Reached through the globals' table or any other: refused as the name is.
      {"a field of _G", "local m = _G.require('lfs')\nfunction main() return 1 end", "Import \"lfs\" is not allowed in sandboxed code execution"},
      {"_G indexed by a string", "local m = _G[\"require\"]('lfs')\nfunction main() return 1 end",
       "Import \"lfs\" is not allowed in sandboxed code execution"},
      {"_G indexed by a string, kept", "local r = _G[ 'require' ]\nfunction main() return 1 end",
       "Import \"require\" is not allowed in sandboxed code execution"},
      {"_G indexed by a long string", "local r = _G[ [[require]] ]\nfunction main() return 1 end",
       "Import \"require\" is not allowed in sandboxed code execution"},
      {"_G under another name", "local g = _G\nlocal r = g.require\nfunction main() return 1 end",
       "Import \"require\" is not allowed in sandboxed code execution"},
      {"rawget", "local r = rawget(_G, \"require\")\nfunction main() return 1 end",
       "Import \"require\" is not allowed in sandboxed code execution"},
      {"a key set to the word", "local t = {[\"require\"] = 1}\nfunction main() return t[\"require\"] == 1 and 1 or 0 end",
       "Import \"require\" is not allowed in sandboxed code execution"},
      {"a key that is only set", "local t = {[\"require\"] = 1}\nfunction main() return 1 end", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = call("run_code", Json{{"code", c.code}});
    // An empty refusal marks a case that must run to its end. Such code has main return 1, so the
    // result shows that the program really ran and was not just let through the check.
    if (QString(c.refusal).isEmpty()) {
      ASSERT_FALSE(r.error) << r.error->toStdString();
      EXPECT_EQ(r.result["result"], 1);
    } else {
      ASSERT_TRUE(r.error);
      EXPECT_EQ(*r.error, QString(c.refusal));
    }
  }
}

// Code cannot start code: each run would bring its own memory and time limits, without end.
TEST_F(AssistantToolsTest, CodeCannotRunCodeByAnyName) {
  // The registry, with its tools.
  ASSERT_FALSE(call("get_users_tags", Json::object()).error);
  // The inner program leaves a trace: if it ever ran it would create a tag named Nested. The row
  // count after the loop looks for that tag, so the test does not depend on the error text alone.
  const QString inner = QStringLiteral("{code = \"function main() call_tool('create_tag', {name = 'Nested'}) return 1 end\"}");
  // The three spellings are the plain name through call_tool, the name with the mcp. prefix, and
  // the direct global function. A check that compared only one of them would let the others
  // through.
  for (const QString& how : {QStringLiteral("call_tool(\"run_code\", %1)"), QStringLiteral("call_tool(\"mcp.run_code\", %1)"),
                             QStringLiteral("run_code(%1)")}) {
    const QString nested = how.arg(inner);
    SCOPED_TRACE(nested.toStdString());
    auto tool = runCodeTool(mcp_.get());
    std::optional<Json> map;
    // The nested call sits inside a function given to pcall, so whatever it raises is caught
    // there, be it the refusal or an unknown global. The outer program can then return ok and err
    // as ordinary values.
    const QString code = "function main()\n  local ok, err = pcall(function() return " + nested + " end)\n  return {ok = ok, err = err}\nend";
    tool(Json{{"code", code.toStdString()}},
         [&](assistant::ToolReply reply) { map = reply.value; });
    ASSERT_TRUE(test::pumpUntil([&] { return map.has_value(); }));
    // The code caught the refusal and returned: a run that did what it set out to, the refusal
    // listed with its value.
    EXPECT_EQ((*map)["success"], true);
    EXPECT_EQ((*map)["errors"].size(), 1u);
    EXPECT_EQ((*map)["result"]["ok"], false);
    // The refused call is still entered in the record, with its error and under the outer run.
    // Dropping refused calls from the record would break this count.
    ASSERT_EQ((*map)["tool_calls"].size(), 1u);
    EXPECT_TRUE(QString::fromStdString((*map)["tool_calls"][0]["error"].get<std::string>())
                    .contains("run_code cannot be called from code that run_code runs"))
        << (*map)["tool_calls"][0].dump();
  }
  EXPECT_EQ(rows("SELECT count(*) FROM abstract_tags WHERE custom_name = 'Nested'"), 0) << "a nested program ran";
}

// Plain Lua tables promise no order for pairs, so the order seen here has to be kept by the bridge
// between host and script. The columns are named so that sorting would show: sorted they would be
// alpha, mid, zeta.
TEST_F(AssistantToolsTest, MapsKeepTheHostsKeyOrderInTheCodeAndBack) {
  const Json r = ok("run_code", Json{{"code", R"(
function main()
  local rows = sqlite_query({sql = "SELECT 1 AS zeta, 2 AS alpha, 3 AS mid"})
  local keys = {}
  for k in pairs(rows[1]) do keys[#keys + 1] = k end
  rows[1].extra = 4
  rows[1].alpha = nil
  return {keys = keys, row = rows[1]}
end
)"}});
  EXPECT_EQ(r["result"]["keys"], Json::array({"zeta", "alpha", "mid"}));
  // The changes are traced by position: alpha is removed and leaves no gap, zeta and mid keep
  // their places, and the new key extra goes to the end.
  EXPECT_EQ(r["result"]["row"].dump(), R"({"zeta":1,"mid":3,"extra":4})");
}

TEST_F(AssistantToolsTest, CodeFaultsComeBackAsReportsPointingAtTheLineSent) {
  struct Case {
    const char* name;
    const char* code;
    const char* type;
    int line;            // 0: none
    const char* message;  // start of the report's message
  };
  const std::vector<Case> cases = {
      {"compile", "function main()\n  local x = 1\n  return x +\nend", "compileError", 4, "unexpected symbol near 'end'"},
      {"runtime", "local function helper(t)\n  return t.field.deeper\nend\nfunction main()\n  return helper({})\nend", "runtimeError", 2,
       "attempt to index a nil value"},
      {"uncaught tool failure", "function main()\n  return untag({tagId = 'nope', dates = {'2025-01-01'}})\nend", "toolError", 0,
       "Invalid argument(s): AbstractTag with ID \"nope\" not found"},
      {"a blocked library", "function main()\n  return os.time()\nend", "securityError", 0,
       "Type \"os.\" is not allowed in sandboxed code execution"},
      {"require", "local s = require('socket')\nfunction main() end", "securityError", 0,
       "Import \"socket\" is not allowed in sandboxed code execution"},
      {"a missing required key", "function main()\n  local rows = sqlite_query({})\n  return rows\nend", "runtimeError", 2,
       "sqlite_query: the argument 'sql' is required"},
  };
  for (const auto& c : cases) {
    auto tool = runCodeTool(nullptr);
    const auto r = call("run_code", Json{{"code", c.code}});
    ASSERT_TRUE(r.error) << c.name;
    (void)tool;
    // The failure's metadata is not passed on; the report is in the tool's own map.
    auto run = runCodeTool(mcp_.get());
    std::optional<Json> map;
    // The same code is run a second time, directly, because the registry's answer checked above
    // carries the error but not the structured report.
    run(Json{{"code", c.code}}, [&](assistant::ToolReply reply) { map = reply.value; });
    ASSERT_TRUE(test::pumpUntil([&] { return map.has_value(); })) << c.name;
    ASSERT_FALSE((*map)["structured_errors"].empty()) << c.name;
    const Json report = (*map)["structured_errors"][0];
    EXPECT_EQ(report["type"], c.type) << c.name << ": " << map->dump();
    EXPECT_TRUE(QString::fromStdString(report["message"].get<std::string>()).startsWith(QString::fromLatin1(c.message)))
        << c.name << ": " << report.dump();
    // For cases without a line the key must be absent from the report, not present with 0, so a
    // reader can test for it with contains.
    if (c.line) {
      // The default of 0 can't match here, since this branch is taken only for a line other than
      // 0. A missing key therefore fails the comparison and does not throw.
      EXPECT_EQ(report.value("line", 0), c.line) << c.name << ": " << report.dump();
      EXPECT_TRUE(QString::fromStdString(report.value("code_snippet", std::string())).contains(QStringLiteral(">>> %1: ").arg(c.line))) << c.name;
    } else {
      EXPECT_FALSE(report.contains("line")) << c.name;
    }
  }
  EXPECT_EQ(ErrorParser::snippet("1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 10), "    8: 8\n    9: 9\n>>> 10: 10");
  // Code made only of blanks counts as missing and is refused as a bad argument, before any
  // program could report a compile error.
  EXPECT_EQ(call("run_code", Json{{"code", "   "}}).error, QString("Invalid argument(s): code parameter is required"));
}

// The parts run in order and share mcp_: limits on a stepping clock, the memory budget of the
// process, the time of the whole run, the cap on logs, and last a cancel on a fresh registry.
TEST_F(AssistantToolsTest, CodeIsStoppedAtItsTimeAndMemoryLimitsAndByCancel) {
  SteppingClock clock;
  RunCodeLimits limits;
  // The limits hold a pointer to the clock, not a copy, so the clock has to outlive the runs that
  // use it.
  limits.clock = &clock;
  // 8 << 20 is 8,388,608 bytes, the 8 MiB that the expected message names. The script time is left
  // at its default, which the messages below show to be 30 s.
  limits.memoryBytes = std::size_t{8} << 20;
  mcp_ = std::make_unique<assistant::MCP>();
  registerAssistantTools(*mcp_, services_, limits);
  struct Case {
    const char* code;
    const char* message;
  };
  // The last case keeps a new string of more than 1,000 bytes on each turn, so 8 MiB is used up in
  // fewer than 8,400 turns. That has to happen before the clock has been looked at often enough to
  // reach 30 s, or the time message would come instead.
  const std::vector<Case> cases = {
      {"function main()\n  while true do end\nend", "time limit of 30 s reached"},
      // The handler ends the catch; a tail call leaves no instruction after it to stop at.
      {"function main()\n  return xpcall(function() while true do end end, function(m) return m end)\nend",
       "time limit of 30 s reached"},
      {"function main()\n  local t = {}\n  while true do t[#t + 1] = string.rep('x', 1000) .. #t end\nend", "memory limit of 8 MiB reached"},
  };
  for (const auto& c : cases) {
    auto run = runCodeTool(mcp_.get(), limits);
    std::optional<Json> map;
    run(Json{{"code", c.code}}, [&](assistant::ToolReply reply) { map = reply.value; });
    ASSERT_TRUE(test::pumpUntil([&] { return map.has_value(); })) << c.code;
    EXPECT_EQ((*map)["success"], false) << c.code;
    EXPECT_EQ((*map)["structured_errors"][0]["message"], c.message);
    EXPECT_TRUE(QString::fromStdString((*map)["error"].get<std::string>()).startsWith(QStringLiteral("Execution error:\n") + c.message));
  }

  // The scripts running together hold the process's budget: a run refused by it is told so, not
  // that it reached its own cap.
  {
    // The budget belongs to the whole process, not to this run or registry, so the old value is
    // kept here to be put back.
    const std::size_t before = scripting::scriptBytesBudget();
    // The shared budget has to be smaller than the run's own cap of 8 MiB. With 4 MiB the same
    // filling loop meets the budget first, and the message can be told apart from the one above.
    scripting::setScriptBytesBudget(std::size_t{4} << 20);
    auto run = runCodeTool(mcp_.get(), limits);
    std::optional<Json> map;
    run(Json{{"code", cases.back().code}}, [&](assistant::ToolReply reply) { map = reply.value; });
    const bool answered = test::pumpUntil([&] { return map.has_value(); });
    // The budget is put back before the assertion on the answer. A failed ASSERT leaves the test
    // function at once, and the small budget would then stay in force for the tests that follow in
    // this process.
    scripting::setScriptBytesBudget(before);
    ASSERT_TRUE(answered);
    EXPECT_EQ((*map)["structured_errors"][0]["message"],
              "the script ran out of its memory budget: the scripts running now hold all 4 MiB that scripts may use together");
  }

  // Tool time is not script time, but it counts toward the whole run.
  SteppingClock totalClock;
  RunCodeLimits total;
  total.clock = &totalClock;
  // Ten seconds is below the 30 s of script time, so the limit for the whole run is the one
  // reached. The loop does little but call a tool, which is the time that the script limit leaves
  // out.
  total.totalTime = std::chrono::seconds(10);
  auto looping = runCodeTool(mcp_.get(), total);
  std::optional<Json> stopped;
  looping(Json{{"code", "function main()\n  while true do get_users_tags() end\nend"}}, [&](assistant::ToolReply reply) { stopped = reply.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return stopped.has_value(); }));
  EXPECT_EQ((*stopped)["structured_errors"].back()["message"], "time limit of 10 s for the whole run reached");

  // Logs stop at 10,000 lines; the run goes on.
  auto logging = runCodeTool(mcp_.get());
  std::optional<Json> logged;
  logging(Json{{"code", "function main()\n  for i = 1, 12000 do log(i) end\n  return 1\nend"}}, [&](assistant::ToolReply reply) { logged = reply.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return logged.has_value(); }));
  EXPECT_EQ((*logged)["result"], 1);
  // Of the 12,000 lines, 2,000 are dropped silently: the size is exactly 10,000, so no closing
  // note is added to the list, and the return value of 1 shows that the loop ran to its end.
  EXPECT_EQ((*logged)["logs"].size(), 10000u);

  // Cancel: the run waits inside a tool that never answers until the chat cancels.
  RunCodeLimits steady;
  // Replacing the registry destroys the old one. The runs above were given a raw pointer to it, so
  // this may only happen after they have answered, which the assertions on their replies ensure.
  mcp_ = std::make_unique<assistant::MCP>();
  bool toolStarted = false;
  // The handler takes the completion callback and drops it without calling it, so the script stays
  // blocked in this call. Only the cancel can then bring the result.
  mcp_->registerAsyncTool("hangs", [&](const Json&, assistant::ToolDone) { toolStarted = true; });
  mcp_->registerAsyncTool("run_code", runCodeTool(mcp_.get(), steady));
  std::optional<assistant::ToolExecutionResult> result;
  mcp_->execute(assistant::ToolCall{"run_code", Json{{"code", "function main() return hangs({}) end"}}, std::nullopt}, nullptr,
                [&](assistant::ToolExecutionResult r) { result = std::move(r); });
  // The cancel must wait until the tool has been entered. Sent earlier, it could meet a run that
  // has not reached the call yet, and the wait inside a tool would go untested.
  ASSERT_TRUE(test::pumpUntil([&] { return toolStarted; }));
  mcp_->cancelRunningCode();
  ASSERT_TRUE(test::pumpUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(result->error);
  EXPECT_TRUE(result->error->contains("the run was cancelled")) << result->error->toStdString();
}

// What the run keeps of its tool calls is bounded: the script gets every result, the record
// keeps arguments and results up to its budget and lists the later calls without them. A
// result the code builds past its caps is refused, however few lines build it.
TEST_F(AssistantToolsTest, ToolResultsAndTheReturnedValueStayWithinTheRunsBounds) {
  mcp_ = std::make_unique<assistant::MCP>();
  const std::string megabyte(1 << 20, 'x');
  mcp_->registerTool("big", [&](const Json&) { return Json{{"text", megabyte}}; });
  RunCodeLimits limits;
  // Each result is 1 MiB of text plus the JSON around it, so four of them come to slightly more
  // than 4 MiB. Three fit, and the record keeps 3 of the 40.
  limits.keptToolBytes = std::size_t{4} << 20;
  auto run = runCodeTool(mcp_.get(), limits);
  std::optional<Json> map;
  run(Json{{"code", "function main()\n  local n = 0\n  for i = 1, 40 do n = n + #big({}).text end\n  return n\nend"}},
      [&](assistant::ToolReply reply) { map = reply.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return map.has_value(); }));
  EXPECT_EQ((*map)["success"], true) << (*map)["errors"].dump();
  // 40 << 20 is 41,943,040, the full length of forty results. The script therefore received each
  // text whole, also from the calls whose results the record left out.
  EXPECT_EQ((*map)["result"], 40 << 20);
  ASSERT_EQ((*map)["tool_calls"].size(), 40u);
  EXPECT_EQ((*map)["tool_calls"][0]["result"]["text"].get_ref<const std::string&>().size(), megabyte.size());
  // A call beyond the budget keeps its entry and its tool name, and its result is null. The count
  // of calls stays right even when the contents are gone.
  EXPECT_TRUE((*map)["tool_calls"][39]["result"].is_null());
  EXPECT_EQ((*map)["tool_calls"][39]["tool_name"], "big");
  int kept = 0;
  for (const Json& c : (*map)["tool_calls"]) kept += c["result"].is_null() ? 0 : 1;
  EXPECT_EQ(kept, 3);
  // The number in the note follows from the counts above: 40 calls less the 3 kept makes 37. The
  // note is added as the last log line, so the assistant can tell a result left out from a tool
  // that returned null.
  EXPECT_EQ((*map)["logs"].back(), "37 tool calls are listed without their arguments and results: those of the calls "
                                   "before them take the 4 MiB a run keeps");

  std::optional<Json> doubled;
  auto again = runCodeTool(mcp_.get());
  // Each turn makes one small table that holds the previous one twice, so the script itself uses
  // very little memory. Written out as JSON the sharing is lost: 22 doublings give 2^22, or
  // 4,194,304, leaves, far above the cap of 1,000,000 values. The memory limit alone would not
  // stop this.
  again(Json{{"code", "function main() local t = {1} for i = 1, 22 do t = {t, t} end return t end"}},
        [&](assistant::ToolReply reply) { doubled = reply.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return doubled.has_value(); }));
  EXPECT_EQ((*doubled)["success"], false);
  EXPECT_TRUE(QString::fromStdString((*doubled)["error"].get<std::string>()).contains("the result has more than 1000000 values"))
      << (*doubled)["error"].dump();
}

TEST_F(AssistantToolsTest, CancelStopsCodeThatIsBusyAndKeepsWhatItLoggedAndCalled) {
  // The run tells the test it is in its loop by calling a tool first; the loop never ends on
  // its own before the script limit, so only the cancel can stop it.
  mcp_ = std::make_unique<assistant::MCP>();
  std::atomic<bool> entered{false};
  mcp_->registerTool("entered", [&](const Json&) {
    entered = true;
    return Json{{"ok", true}};
  });
  mcp_->registerAsyncTool("run_code", runCodeTool(mcp_.get()));
  std::optional<Json> map;
  // This run is started directly and not through the registry's execute. The cancel still has to
  // reach it, by way of the registry it was given.
  auto run = runCodeTool(mcp_.get());
  run(Json{{"code", "function main()\n  log('before')\n  entered({})\n  local n = 0\n  while true do n = n + 1 end\nend"}},
      [&](assistant::ToolReply reply) { map = reply.value; });
  ASSERT_TRUE(test::pumpUntil([&] { return entered.load(); }));
  mcp_->cancelRunningCode();
  ASSERT_TRUE(test::pumpUntil([&] { return map.has_value(); }));
  EXPECT_EQ((*map)["success"], false);
  EXPECT_EQ((*map)["structured_errors"][0]["type"], "runtimeError");
  EXPECT_EQ((*map)["structured_errors"][0]["message"], "the run was cancelled");
  EXPECT_EQ((*map)["structured_errors"][0]["line"], 5) << "the loop's line: " << map->dump();
  // A cancelled run still hands over what it had gathered: the line logged before the loop and the
  // finished tool call with its result.
  EXPECT_EQ((*map)["logs"], Json::array({"before"}));
  ASSERT_EQ((*map)["tool_calls"].size(), 1u);
  EXPECT_EQ((*map)["tool_calls"][0]["result"], (Json{{"ok", true}}));
}

// Stands in for the app's pages: opening one adds a line of text, so a case can compare the page,
// the id and the title in one string. A call that opens two pages shows up as two entries.
class RecordingScreens : public AssistantScreens {
 public:
  QStringList opened;
  void openTrainingSession(const QString& id, const QString& title) override { opened << "session " + id + " | " + title; }
  void openSleep(const QString& id, const std::optional<QString>& integration, const QString& title) override {
    // A missing integration is written as "-", which keeps it visible in the expected strings. The
    // daily activity entry below does not record its integration, so the cases can't check it.
    opened << "sleep " + id + " " + integration.value_or("-") + " | " + title;
  }
  void openDailyActivity(const QDate& day, const std::optional<QString>&, const QString& title) override {
    opened << "activity " + day.toString(Qt::ISODate) + " | " + title;
  }
};

TEST_F(AssistantToolsTest, PagesOpenByIdByStartTimeOrByDayAndTheirFaultsAreNamed) {
  auto screens = std::make_shared<RecordingScreens>();
  services_->screens = screens;
  storeSession("1736925000", QDateTime(QDate(2025, 1, 15), QTime(7, 30)), 600);
  // The stub returns the window it was asked for as if it were a session id. The page opened then
  // shows the search range: for 07:30:00 it runs from 07:29:00 to 07:31:00, one minute to either
  // side.
  services_->sessionsStartingBetween = [](const DateTime& from, const DateTime& to) {
    return std::vector<QString>{from.toIso8601String() + " " + to.toIso8601String()};
  };
  // Two sleeps are returned for a day, and the case without an id expects the first, so the order
  // of this list decides which one opens. The integration "intervals" gives an empty list, to
  // reach the "not found" answer.
  services_->sleepsOfDay = [](const QDate& day, const std::optional<QString>& integration) {
    if (integration == QString("intervals")) return std::vector<QString>{};
    return std::vector<QString>{"late-" + day.toString(Qt::ISODate), "early"};
  };
  struct Case {
    const char* tool;
    Json arguments;
    const char* opened;  // empty: nothing; else the page
    const char* error;   // on failure
  };
  // An id that is not stored is tried as a start time, and a1b2c3 is neither. For sleep, a given
  // sessionId wins over the date, and the date still makes the title. A day may be written without
  // leading zeros, as 2025-1-5, but the order year, month, day is required.
  const std::vector<Case> cases = {
      {"open_training_session", Json{{"sessionId", "1736925000"}}, "session 1736925000 | Training Session", ""},
      {"open_training_session", Json{{"sessionId", "a1b2c3"}}, "", "No training session with that id"},
      {"open_training_session", Json{{"sessionId", "2025-01-15T07:30:00"}},
       "session 2025-01-15T07:29:00.000 2025-01-15T07:31:00.000 | Training Session", ""},
      {"open_training_session", Json{{"sessionId", ""}}, "", "Missing sessionId parameter"},
      {"open_sleep_session", Json{{"date", "2025-03-14"}}, "sleep late-2025-03-14 - | Sleep Mar 14, 2025", ""},
      {"open_sleep_session", Json{{"sessionId", "s9"}, {"date", "2025-03-14"}}, "sleep s9 - | Sleep Mar 14, 2025", ""},
      {"open_sleep_session", Json{{"date", "2025-03-14"}, {"integration", "intervals"}}, "", "No sleep session found"},
      {"open_sleep_session", Json{{"sessionId", ""}}, "", "Missing both sessionId and date parameters"},
      {"open_daily_activity", Json{{"date", "2025-1-5"}}, "activity 2025-01-05 | Activity Jan 05, 2025", ""},
      {"open_daily_activity", Json{{"date", "05.01.2025"}}, "", "Invalid date format"},
  };
  for (const auto& c : cases) {
    // The recorder is shared by the cases, so it is emptied first; otherwise a page opened by an
    // earlier case would count against this one.
    screens->opened.clear();
    const auto r = call(c.tool, c.arguments);
    if (*c.opened) {
      EXPECT_FALSE(r.error) << c.tool << c.arguments.dump();
      EXPECT_EQ(screens->opened, QStringList{QString::fromLatin1(c.opened)}) << c.tool << c.arguments.dump();
    } else {
      EXPECT_EQ(r.error, QString::fromLatin1(c.error)) << c.tool << c.arguments.dump();
      EXPECT_TRUE(screens->opened.isEmpty());
    }
  }
}

TEST_F(AssistantToolsTest, MetricsAreListedByDomainWithWhatHasData) {
  // The store holds one training session and no sleep, so the sleep domain below has metrics to
  // list but no data for them.
  storeSession("a", QDateTime(QDate(2025, 1, 1), QTime(7, 0)), 60);
  auto provider = std::make_shared<core::QueryableMetricsProvider>(std::make_shared<core::DatabaseAvailabilityProbe>(*db_, duck_));
  services_->metricsProvider = provider;
  const Json sleep = ok("get_users_metrics", Json{{"domain", "SLEEP"}, {"onlyAvailable", false}});
  ASSERT_EQ(sleep["domains"].size(), 1u);
  const Json& domain = sleep["domains"]["sleep"];
  // With onlyAvailable false the "available" count equals the total, although the loop below finds
  // hasData false on each listed metric. It is not a count of metrics with data.
  EXPECT_EQ(domain["available"], domain["total"]);
  EXPECT_GT(domain["total"].get<int>(), 0);
  for (const auto& m : domain["metrics"]) {
    EXPECT_EQ(m["hasData"], false) << m.dump();
    EXPECT_EQ(m["integrations"], Json::array()) << m.dump();
  }
  std::vector<std::string> keys;
  // The keys are collected by walking the object, because comparing two JSON values need not
  // reveal a change in the order in which the fields are written.
  for (auto it = domain["metrics"][0].begin(); it != domain["metrics"][0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"variable", "description", "hasData", "integrations", "isIntraDay", "isCategorizable", "kind",
                                            "validRollups"}));
  const Json none = ok("get_users_metrics", Json{{"search", "no metric is called this"}});
  // The text comparison also fixes the shape when nothing matches: domains is an empty object,
  // activeIntegrations an empty array, and the summary ends with a blank.
  EXPECT_EQ(none.dump(), R"({"domains":{},"totalAvailable":0,"totalMetrics":0,"activeIntegrations":[],"summary":"You have 0 metrics with data. "})");
  // The string "true" is not taken as a boolean; the call fails, and the error names the tool.
  EXPECT_TRUE(call("get_users_metrics", Json{{"onlyAvailable", "true"}}).error->startsWith("Error executing tool get_users_metrics: "));
  const Json training = ok("get_users_metrics", Json{{"domain", "training"}});
  EXPECT_TRUE(training["summary"].get<std::string>().find("training: ") != std::string::npos) << training["summary"];
}

TEST_F(AssistantToolsTest, LookupsListSportTypesAndSessionsWithoutTheirSamples) {
  storeSession("a", QDateTime(QDate(2025, 1, 1), QTime(7, 0)), 60, "running", "polar");
  storeSession("b", QDateTime(QDate(2025, 1, 2), QTime(7, 0)), 60, "Cycling", "polar");
  storeSession("c", QDateTime(QDate(2025, 1, 3), QTime(7, 0)), 60, "cycling", "garmin");
  storeSession("d", QDateTime(QDate(2025, 1, 4), QTime(7, 0)), 60, "running", "polar");
  // Sessions are grouped by integration. The two "running" sessions of the first group merge into
  // one entry, while "Cycling" and "cycling" are kept as written, each under its own integration.
  EXPECT_EQ(ok("get_users_sport_types", Json::object()).dump(), R"({"polar":["Cycling","running"],"garmin":["cycling"]})");

  services_->sessionMap = [](const QString& id) -> std::optional<Json> {
    if (id != "a") return std::nullopt;
    // The stub mixes three kinds of key: names ending in _samples at the top level and inside a
    // lap, which must go, and a plain "samples" inside the lap, which must stay. The expected text
    // therefore shows both that the filter goes into nested lists and that it looks at the ending
    // with its underscore.
    return Json{{"training.distance", 1.0}, {"training.hr_samples", {1, 2}}, {"laps", {{{"speed_samples", {1}}, {"samples", 3}}}}};
  };
  EXPECT_EQ(ok("get_training_session_by_id", Json{{"sessionId", "a"}}).dump(), R"({"training.distance":1.0,"laps":[{"samples":3}]})");
  EXPECT_EQ(call("get_training_session_by_id", Json{{"sessionId", "zz"}}).error, QString("Training session not found"));
  EXPECT_EQ(call("get_training_session_by_id", Json{{"sessionId", ""}}).error, QString("Missing or empty sessionId parameter"));
}

}  // namespace
}  // namespace vadavuv::assistant_tools::testing
