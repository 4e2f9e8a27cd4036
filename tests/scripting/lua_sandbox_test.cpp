#include "scripting/lua_sandbox.h"

#include "core/query_row.h"
#include "utils/date_time.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <limits>

namespace vadavuv::scripting {
namespace {

// Each reading moves the clock on by a tenth of a second: a run's deadline depends on how often
// the interpreter looks, never on how fast the machine is.
class SteppingClock : public ScriptClock {
 public:
  std::chrono::nanoseconds now() const override {
    reads_ += 1;
    return std::chrono::milliseconds(100) * reads_;
  }
  mutable long reads_ = 0;
};

ScriptRunResult run(const QString& text, const std::vector<Json>& args = {}, const QString& function = "f",
                    ScriptLimits limits = {}) {
  ScriptCall call;
  call.chunks = {{QStringLiteral("script"), text}};
  call.function = function;
  call.arguments = args;
  call.withLogCallback = false;
  return runScript(call, limits);
}

struct EscapeCase {
  const char* name;
  const char* body;
};

TEST(LuaSandbox, NothingReachesOutsideTheSandbox) {
  const EscapeCase cases[] = {
      {"io", "return io.open('/etc/passwd')"},
      {"os", "return os.execute('true')"},
      {"load", "return load('return 1')()"},
      {"dofile", "return dofile('/etc/passwd')"},
      {"loadfile", "return loadfile('/etc/passwd')"},
      {"require", "return require('io')"},
      {"collectgarbage", "return collectgarbage('count')"},
      {"string.dump", "return string.dump(f)"},
      {"gsub", "return ('aaa'):gsub('a', 'b')"},
      {"match", "return ('aaa'):match('a+')"},
      {"gmatch", "return ('aaa'):gmatch('a')"},
      {"debug", "return debug.getinfo(1)"},
      {"package", "return package.loadlib('x', 'y')"},
      {"coroutine", "return coroutine.create(f)"},
  };
  for (const auto& c : cases) {
    const auto r = run(QStringLiteral("function f() %1 end").arg(QString::fromUtf8(c.body)));
    EXPECT_EQ(r.failure, ScriptFailure::error) << c.name;
    EXPECT_TRUE(r.error.startsWith("script:1:")) << c.name << ": " << r.error.toStdString();
  }
}

TEST(LuaSandbox, FindIsPlainAndSplitAndReplaceAreOffered) {
  const auto r = run(
      "function f() local a = string.find('a.b', '.', 1) local parts = ('x,,y'):split(',')"
      " return {a = a, parts = parts, swapped = ('1.5.5'):replace('.', ',')} end");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.value["a"], 2);
  EXPECT_EQ(r.value["parts"], Json::parse(R"(["x","","y"])"));
  EXPECT_EQ(r.value["swapped"], "1,5,5");
}

// Loops inside the library's C functions are out of the deadline's reach: none may run long.
TEST(LuaSandbox, LibraryCallsStayShort) {
  const auto r = run(
      "function f() local hay = string.rep('a', 4000000) local needle = string.rep('a', 200000) .. 'b'"
      " return {found = hay:find(needle) == nil, empty = ('') :rep(1e18), parts = #hay:split(needle),"
      " same = #hay:replace(needle, 'x'), from = ('abcabc'):find('c', -2), moved = pcall(table.move, {}, 1, 1e15, 1)} end");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.value["found"], true);
  EXPECT_EQ(r.value["empty"], "");
  EXPECT_EQ(r.value["parts"], 1);
  EXPECT_EQ(r.value["same"], 4000000);
  EXPECT_EQ(r.value["from"], 6);
  EXPECT_EQ(r.value["moved"], false);
}

TEST(LuaSandbox, AnEndlessLoopEndsAtItsDeadlineEvenUnderPcall) {
  SteppingClock clock;
  ScriptLimits limits;
  limits.timeout = std::chrono::seconds(1);
  limits.clock = &clock;
  for (const char* body : {"while true do end",
                           "while true do pcall(function() while true do end end) end",
                           "local t = {} for i = 1, 1e12 do t[1] = i end"}) {
    clock.reads_ = 0;
    const auto r = run(QStringLiteral("function f() %1 end").arg(QString::fromUtf8(body)), {}, "f", limits);
    EXPECT_EQ(r.failure, ScriptFailure::timedOut) << body;
    EXPECT_LT(clock.reads_, 30) << body;
  }
}

TEST(LuaSandbox, TheMemoryCapEndsARunWithNotEnoughMemory) {
  ScriptLimits limits;
  limits.memoryBytes = 8 << 20;
  for (const char* body : {"return string.rep('x', 64 * 1024 * 1024)",
                           "local t = {} for i = 1, 1e9 do t[i] = {i} end",
                           "local s = 'x' while true do s = s .. s end"}) {
    const auto r = run(QStringLiteral("function f() %1 end").arg(QString::fromUtf8(body)), {}, "f", limits);
    EXPECT_EQ(r.failure, ScriptFailure::outOfMemory) << body;
    EXPECT_EQ(r.error, "not enough memory");
  }
}

TEST(LuaSandbox, ValuesKeepTheirKindsBothWays) {
  const DateTime at = DateTime::fromMicroseconds(1'700'000'000'123'000, true);
  Json input = Json::object();
  input["i"] = 42;
  input["r"] = 0.0;
  input["s"] = "text";
  input["b"] = true;
  input["n"] = nullptr;
  input["list"] = Json::parse("[1, null, 2.5]");
  input["nested"] = Json::parse(R"({"k": [{"x": 1}]})");
  input["at"] = core::dateTimeValue(at);
  input["times"] = Json::array({core::dateTimeValue(at)});
  const auto r = run(
      "function f(m) return {i = m.i, r = m.r, s = m.s, b = m.b, nIsNil = m.n == nil, list = m.list,"
      " nullInList = m.list[2] == null, nested = m.nested, at = m.at, iso = m.at:iso(), ms = m.at:ms(),"
      " times = m.times, half = m.i / 2, empty = {}} end",
      {input});
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_TRUE(r.value["i"].is_number_integer());
  EXPECT_TRUE(r.value["r"].is_number_float());
  EXPECT_TRUE(r.value["half"].is_number_float());
  EXPECT_EQ(r.value["half"], 21.0);
  EXPECT_EQ(r.value["s"], "text");
  EXPECT_EQ(r.value["b"], true);
  EXPECT_EQ(r.value["nIsNil"], true);
  EXPECT_EQ(r.value["list"], Json::parse("[1, null, 2.5]"));
  EXPECT_EQ(r.value["nullInList"], true);
  EXPECT_EQ(r.value["nested"], input["nested"]);
  EXPECT_EQ(core::dateTimeOf(r.value["at"]), at);
  EXPECT_EQ(core::dateTimeOf(r.value["times"][0]), at);
  EXPECT_EQ(r.value["ms"], 1'700'000'000'123);
  EXPECT_EQ(r.value["iso"], at.toIso8601String().toStdString());
  EXPECT_TRUE(r.value["empty"].is_object());
  // Added keys come back in text order.
  EXPECT_EQ(r.value.begin().key(), "at");
}

TEST(LuaSandbox, TablesThatAreNotSequencesBecomeMapsWithTextKeys) {
  const auto r = run("function f() return {[1] = 'a', [3] = 'c', [true] = 1} end");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value, Json::parse(R"({"1":"a","3":"c","true":1})"));
  const auto cyclic = run("function f() local t = {} t.self = t return t end");
  EXPECT_EQ(cyclic.failure, ScriptFailure::error);
}

TEST(LuaSandbox, ChunksReportTheirOwnLineNumbers) {
  ScriptCall call;
  call.chunks = {{"prelude", "local a = 1\nlocal b = 2\n"}, {"script", "function f()\n  error('boom')\nend"}};
  call.function = "f";
  call.withLogCallback = false;
  const auto r = runScript(call);
  EXPECT_EQ(r.failure, ScriptFailure::error);
  EXPECT_TRUE(r.error.startsWith("script:2: boom")) << r.error.toStdString();
  const auto syntax = run("function f(\n  return 1 end");
  EXPECT_TRUE(syntax.error.startsWith("script:2:")) << syntax.error.toStdString();
  const auto missing = run("function g() end");
  EXPECT_EQ(missing.error, "no function named f");
}

TEST(LuaSandbox, LogsAreKeptUpToAFailure) {
  ScriptCall call;
  call.chunks = {{"script", "function f(log) log('one') log(2.0) log(nil) log({a = 1}) error('x') end"}};
  call.function = "f";
  const auto r = runScript(call);
  EXPECT_EQ(r.failure, ScriptFailure::error);
  EXPECT_EQ(r.logs, QStringList({"one", "2.0", R"({"a":1})"}));
}

// Lua runs finalizers with its hooks off, where no deadline reaches them.
TEST(LuaSandbox, FinalizersAreRefusedWhileOtherMetatablesWork) {
  const auto refused = run("function f() setmetatable({}, {__gc = function() while true do end end}) return 1 end");
  EXPECT_EQ(refused.failure, ScriptFailure::error);
  EXPECT_TRUE(refused.error.contains("finalizers")) << refused.error.toStdString();
  const auto plain = run("function f() local t = setmetatable({}, {__index = function(_, k) return k .. '!' end}) return t.x end");
  ASSERT_TRUE(plain.ok()) << plain.error.toStdString();
  EXPECT_EQ(plain.value, "x!");
}

TEST(LuaSandbox, CancellingFromOutsideStopsTheRun) {
  std::atomic<bool> cancelled{true};
  ScriptLimits limits;
  limits.cancelled = &cancelled;
  const auto r = run("function f() while true do end end", {}, "f", limits);
  EXPECT_EQ(r.failure, ScriptFailure::timedOut);
  // A scope's flag reaches runs that were given none; the scope ends with its block.
  std::atomic<bool> stopped{true};
  {
    ScriptCancelScope scope(&stopped);
    const auto scoped = run("function f() while true do end end");
    EXPECT_EQ(scoped.failure, ScriptFailure::timedOut);
    EXPECT_EQ(scoped.stoppedBy, ScriptStop::cancelled);
  }
  EXPECT_TRUE(run("function f() for i = 1, 100000 do end return 1 end").ok());
}

struct ErrorValueCase {
  const char* raise;
  const char* text;
};

// The error value is said whatever its kind; a table once crashed the run's error path.
TEST(LuaSandbox, AnErrorValueOfAnyKindBecomesTheErrorText) {
  const ErrorValueCase cases[] = {
      {"error({ code = 7 })", R"({"code":7})"},
      {"error(setmetatable({}, {__tostring = function() return 'custom text' end}))", "custom text"},
      {"local t = {} t.t = t error(t)", "(error object is a table value)"},
      {"error(true)", "true"},
      {"error()", "nil"},
      {"error(function() end)", "(error object is a function value)"},
      {"error(12)", "12"},
  };
  for (const auto& c : cases) {
    const auto r = run(QStringLiteral("function f() %1 end").arg(QString::fromUtf8(c.raise)));
    EXPECT_EQ(r.failure, ScriptFailure::error) << c.raise;
    EXPECT_EQ(r.error, QString::fromUtf8(c.text)) << c.raise;
  }
}

// Lua calls a message handler before it unwinds, and for an error its hook raised, with hooks
// off: a handler, a __close or an error's __tostring that loops must still meet the deadline.
TEST(LuaSandbox, TheDeadlineHoldsInHandlersCloseMethodsAndErrorTexts) {
  SteppingClock clock;
  ScriptLimits limits;
  limits.timeout = std::chrono::seconds(1);
  limits.clock = &clock;
  const char* loop = "function() while true do end end";
  const QString bodies[] = {
      QStringLiteral("xpcall(function() error('x') end, %1)").arg(loop),
      QStringLiteral("xpcall(%1, %1)").arg(loop),
      QStringLiteral("while true do xpcall(%1, %1) end").arg(loop),
      QStringLiteral("xpcall(%1, function(m) return xpcall(%1, %1) end)").arg(loop),
      QStringLiteral("local c <close> = setmetatable({}, {__close = %1}) while true do end").arg(loop),
      QStringLiteral("xpcall(function() local c <close> = setmetatable({}, {__close = %1}) error('x') end, %1)").arg(loop),
      QStringLiteral("error(setmetatable({}, {__tostring = %1}))").arg(loop),
      QStringLiteral("while true do pcall(error, setmetatable({}, {__tostring = %1})) end").arg(loop),
      // Tail calls: nothing of the script runs after the catch to meet the deadline.
      QStringLiteral("return xpcall(%1, function(m) return m end)").arg(loop),
      QStringLiteral("return pcall(%1)").arg(loop),
  };
  for (const QString& body : bodies) {
    clock.reads_ = 0;
    const auto r = run(QStringLiteral("function f() %1 end").arg(body), {}, "f", limits);
    EXPECT_EQ(r.failure, ScriptFailure::timedOut) << body.toStdString() << ": " << r.error.toStdString();
    EXPECT_LT(clock.reads_, 40) << body.toStdString();
  }
  // A handler that ends still gets the error, and xpcall its results.
  const auto handled = run("function f() local ok, m = xpcall(function() error('x', 0) end, function(m) return m .. '!' end)"
                           " return {ok = ok, m = m} end");
  ASSERT_TRUE(handled.ok()) << handled.error.toStdString();
  EXPECT_EQ(handled.value, Json::parse(R"({"m":"x!","ok":false})"));
}

// The result's conversion is bounded as the run is: a table shared at many places counts at
// each, and a run stopped before its result is converted is not converted.
TEST(LuaSandbox, ConvertingTheResultIsBoundedByTheRunsCaps) {
  ScriptLimits limits;
  limits.memoryBytes = std::size_t{64} << 20;
  // A million values converted take seconds under a sanitizer on a busy machine: the cap on
  // values is what is looked at here, not the clock.
  limits.timeout = std::chrono::minutes(10);
  const auto doubled = run("function f() local t = {1} for i = 1, 22 do t = {t, t} end return t end", {}, "f", limits);
  EXPECT_EQ(doubled.failure, ScriptFailure::error);
  EXPECT_EQ(doubled.error,
            "the result has more than 1000000 values (a table that stands at several places in it counts at each)");

  ScriptLimits small;
  small.maxValues = 1000;
  const auto many = run("function f() local t = {} for i = 1, 2000 do t[i] = i end return t end", {}, "f", small);
  EXPECT_EQ(many.error, "the result has more than 1000 values");
  small.maxValues = 1'000'000;
  small.memoryBytes = std::size_t{8} << 20;
  const auto large = run("function f() local s = string.rep('x', 3 * 1024 * 1024) return {s, s, s} end", {}, "f", small);
  EXPECT_EQ(large.error, "the result is larger than 8 MiB");
  const auto cyclic = run("function f() local t = {1} t[2] = {t} return t end");
  EXPECT_EQ(cyclic.error, "the result holds a table that contains itself");
  // Logged and passed values meet the same bounds, as the script's own error.
  ScriptCall logging;
  logging.chunks = {{QStringLiteral("script"), "function f(log) local t = {} t.t = t local ok, e = pcall(log, t) return e end"}};
  logging.function = "f";
  const auto logged = runScript(logging);
  ASSERT_TRUE(logged.ok()) << logged.error.toStdString();
  EXPECT_EQ(logged.value, "value cannot be logged: the value holds a table that contains itself");

  // Cancelled before the result: a few instructions, so only the conversion can see it.
  std::atomic<bool> cancelled{true};
  ScriptLimits stopped;
  stopped.cancelled = &cancelled;
  Json input = Json::array();
  for (int i = 0; i < 20000; ++i) input.push_back(i);
  const auto late = run("function f(x) return x end", {input}, "f", stopped);
  EXPECT_EQ(late.failure, ScriptFailure::timedOut);
  EXPECT_EQ(late.stoppedBy, ScriptStop::cancelled);
}

TEST(LuaSandbox, AValueWithoutAJsonFormBecomesNullAndTheLogsSaySo) {
  const auto r = run("function f() return {fn = function() end, n = 1} end");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.value, Json::parse(R"({"fn":null,"n":1})"));
  EXPECT_EQ(r.logs, QStringList{"The result holds a function (at \"fn\"), which has no JSON form: it became null"});
  const auto list = run("function f() return {tostring, tostring, 3} end");
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list.value, Json::parse("[null,null,3]"));
  EXPECT_EQ(list.logs, QStringList{"The result holds a function and 1 more, which have no JSON form: they became null"});
  // Keys that meet as text (1 and "1") give one key, the last one read.
  const auto keys = run("function f() local t = {} t[1] = 'a' t['1'] = 'b' t.x = 1 return t end");
  ASSERT_TRUE(keys.ok());
  EXPECT_EQ(keys.value.size(), 2u);
}

}  // namespace
}  // namespace vadavuv::scripting

namespace vadavuv::scripting {
namespace {

// A script run over many rows is compiled once; every later run must behave as the first one.
TEST(LuaSandbox, ARunOfAScriptSeenBeforeBehavesAsItsFirstRun) {
  const QString failing = QStringLiteral("function f()\n  local x = nil\n  return x.y\nend");
  const QString broken = QStringLiteral("function f(\n  return 1\nend");
  const QString leaky = QStringLiteral("function f() local seen = marker; marker = 1; return seen == nil end");
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    const auto r = run(failing);
    EXPECT_EQ(r.failure, ScriptFailure::error);
    EXPECT_TRUE(r.error.startsWith("script:3:")) << r.error.toStdString();
    const auto b = run(broken);
    EXPECT_TRUE(b.compileError);
    EXPECT_TRUE(b.error.startsWith("script:2:")) << b.error.toStdString();
    // Nothing a run leaves in its state reaches the next.
    EXPECT_EQ(run(leaky).value, Json(true));
    // An edited script runs its new text.
    EXPECT_EQ(run(QStringLiteral("function f() return %1 end").arg(pass)).value, Json(pass));
  }
}

}  // namespace
}  // namespace vadavuv::scripting

namespace vadavuv::scripting {
namespace {

struct HeavyCallCase {
  const char* name;
  const char* call;
};

// One instruction may work through a whole string; a loop of such calls used to run thousands
// of them past the deadline, since the clock was read only every 10,000 instructions. Each case
// makes fewer than 10,000 instructions before it gives up, so only a look per heavy call ends it
// with the time-out.
TEST(LuaSandbox, TheDeadlineHoldsInALoopOfHeavyCalls) {
  const HeavyCallCase cases[] = {
      {"upper", "local u = s:upper()"},
      {"lower", "local u = s:lower()"},
      {"reverse", "local u = s:reverse()"},
      {"sub", "local u = s:sub(2)"},
      {"byte", "local u = s:byte(1, 1000)"},
      {"rep", "local u = s:rep(2)"},
      {"rep of a short piece", "local u = ('x'):rep(1 << 20)"},
      {"rep with a separator", "local u = ('x'):rep(1 << 18, ',')"},
      {"format %s", "local u = string.format('%s', s)"},
      {"format %q", "local u = string.format('%q', s)"},
      {"concatenation", "local u = s .. s"},
      {"concatenation of many", "local u = s .. 'a' .. s .. 'b'"},
      {"table.concat", "local u = table.concat(t)"},
      {"table.concat with a separator", "local u = table.concat(t, ',')"},
      {"table.unpack", "local a, b = table.unpack(t)"},
      {"table.sort", "table.sort(t)"},
      {"find", "local u = s:find('needle', 1, true)"},
      {"find from the end", "local u = s:find('needle', -70000)"},
      {"split", "local u = s:split('|')"},
      {"replace", "local u = s:replace('y', 'z')"},
      {"pack", "local u = string.pack('s', s)"},
      {"unpack", "local u = string.unpack('c' .. #s, s)"},
      {"utf8.len", "local u = utf8.len(s)"},
      {"utf8.codepoint", "local u = utf8.codepoint(s, 1, 1000)"},
      {"utf8.offset", "local u = utf8.offset(s, 500000)"},
  };
  const Json text = std::string(std::size_t{1} << 20, 'x');
  for (const auto& c : cases) {
    SteppingClock clock;
    ScriptLimits limits;
    limits.timeout = std::chrono::seconds(1);
    limits.clock = &clock;
    const auto script = QStringLiteral(
                            "function f(s) local t = {s, s} local n = 0 while true do %1 n = n + 1"
                            " if n > 200 then error('ran on') end end end")
                            .arg(QString::fromUtf8(c.call));
    const auto r = run(script, {text}, "f", limits);
    EXPECT_EQ(r.failure, ScriptFailure::timedOut) << c.name << ": " << r.error.toStdString();
    EXPECT_EQ(r.stoppedBy, ScriptStop::scriptTime) << c.name;
    EXPECT_LT(clock.reads_, 40) << c.name;
  }
}

// One call over a huge input is as long as the loops of the library make it: those over a long
// list look at the clock as they go, so the call itself ends at the deadline. Each input is
// made in a call or two, so that the deadline falls inside the call under test.
TEST(LuaSandbox, ASingleLibraryCallOverAHugeInputEndsAtTheDeadline) {
  const HeavyCallCase cases[] = {
      {"table.sort", "table.sort(t)"},
      {"table.concat", "local u = table.concat(t)"},
      {"table.concat with a separator", "local u = table.concat(t, ', ')"},
      {"table.insert at the front", "table.insert(t, 1, 'x')"},
      {"table.remove from the front", "table.remove(t, 1)"},
  };
  const auto runWith = [](const char* call, SteppingClock& clock) {
    ScriptLimits limits;
    limits.timeout = std::chrono::seconds(5);
    limits.clock = &clock;
    return run(QStringLiteral("function f() local t = ('b,a,'):rep(1000000):split(',') %1 return 'done' end").arg(QString::fromUtf8(call)),
               {}, "f", limits);
  };
  SteppingClock alone;
  const auto made = runWith("", alone);
  ASSERT_TRUE(made.ok()) << "the input alone takes the deadline: " << made.error.toStdString();
  for (const auto& c : cases) {
    SteppingClock clock;
    const auto r = runWith(c.call, clock);
    EXPECT_EQ(r.failure, ScriptFailure::timedOut) << c.name << ": " << r.error.toStdString();
    EXPECT_EQ(r.stoppedBy, ScriptStop::scriptTime) << c.name;
    EXPECT_LT(clock.reads_, 100) << c.name;
  }
}

// The library's table functions, taken over for long lists, answer as the library's do.
TEST(LuaSandbox, LongListsAreSortedJoinedAndShiftedAsTheLibraryDoes) {
  const auto r = run(
      "function f() local t = {} for i = 1, 70000 do t[i] = (i * 7919) % 70001 end table.sort(t)"
      " local sorted = true for i = 2, #t do if t[i - 1] > t[i] then sorted = false end end"
      " local words = ('pear,apple,fig,'):rep(30000):split(',') table.sort(words)"
      " local l = {} for i = 1, 5000 do l[i] = i end table.insert(l, 1, 0) table.insert(l, 3, 'x')"
      " local removed = table.remove(l, 1) local last = table.remove(l)"
      " local _, bad = pcall(table.concat, {1, {}, 3}) local _, out = pcall(table.insert, l, 0, 1)"
      " local m = ('1,'):rep(70000):split(',') m[5] = 3 local _, mixed = pcall(table.sort, m)"
      " return {sorted = sorted, n = #t, words = words[1] .. words[#words], first = l[1], second = l[2],"
      " third = l[3], removed = removed, last = last, len = #l, cat = table.concat(l, ',', 4997, 5000),"
      " whole = #table.concat(l, ''), bad = bad, out = out, mixed = mixed} end");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.value["sorted"], true);
  EXPECT_EQ(r.value["n"], 70000);
  EXPECT_EQ(r.value["words"], "pear");  // '' sorts first
  EXPECT_EQ(r.value["first"], 1);
  EXPECT_EQ(r.value["second"], "x");
  EXPECT_EQ(r.value["third"], 2);
  EXPECT_EQ(r.value["removed"], 0);
  EXPECT_EQ(r.value["last"], 5000);
  EXPECT_EQ(r.value["len"], 5000);
  EXPECT_EQ(r.value["cat"], "4996,4997,4998,4999");
  EXPECT_EQ(r.value["bad"], "invalid value (at index 2) in table for 'concat'");
  EXPECT_TRUE(r.value["out"].get<std::string>().find("position out of bounds") != std::string::npos) << r.value["out"];
  EXPECT_TRUE(r.value["mixed"].get<std::string>().find("attempt to compare") != std::string::npos) << r.value["mixed"];
}

// A call over a huge input that the clock does not stop is bounded by the run's memory cap.
TEST(LuaSandbox, CallsOfMillionsOfArgumentsOrHugeNamesStayWithinTheMemoryCap) {
  ScriptLimits limits;
  limits.memoryBytes = 8 << 20;
  for (const char* body : {"return #string.char(('x'):rep(900000):byte(1, -1))",
                           "return #utf8.char(('x'):rep(900000):byte(1, -1))",
                           "return #tostring(setmetatable({}, {__name = ('x'):rep(6000000)}))"}) {
    const auto r = run(QStringLiteral("function f() %1 end").arg(QString::fromUtf8(body)), {}, "f", limits);
    EXPECT_EQ(r.failure, ScriptFailure::outOfMemory) << body << ": " << r.error.toStdString();
  }
}

// Short texts do not look at the clock: a batch of small runs pays nothing for the looks.
TEST(LuaSandbox, ShortTextsAndTheirResultsStayRight) {
  const auto r = run(
      "function f() return {up = ('abc'):upper(), rep = ('ab'):rep(3, '-'), one = ('x'):rep(1), cat = table.concat({1, 'b'}, ','),"
      " long = #(('xy'):rep(100000, ',')), tail = (('ab'):rep(100000, ',')):sub(-5), len = utf8.len('äö')} end");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.value["up"], "ABC");
  EXPECT_EQ(r.value["rep"], "ab-ab-ab");
  EXPECT_EQ(r.value["one"], "x");
  EXPECT_EQ(r.value["cat"], "1,b");
  EXPECT_EQ(r.value["long"], 2 * 100000 + 99999);
  EXPECT_EQ(r.value["tail"], "ab,ab");
  EXPECT_EQ(r.value["len"], 2);
}

struct WatchedStopCase {
  const char* name;
  bool cancelled;
  std::chrono::milliseconds timeout;
};

// With the run's own looks spaced wider than the loop runs, only the watchdog can end it: it asks
// for a look once the steady clock is past the deadline or the run is stopped.
TEST(LuaSandbox, TheWatchdogEndsARunBetweenItsOwnLooks) {
  const WatchedStopCase cases[] = {
      {"stopped", true, std::chrono::milliseconds(60000)},
      {"past its deadline", false, std::chrono::milliseconds(1)},
  };
  for (const auto& c : cases) {
    std::atomic<bool> cancelled{c.cancelled};
    ScriptLimits limits;
    limits.timeout = c.timeout;
    limits.cancelled = &cancelled;
    // Four instructions a round: the loop gives up before the run's own first look.
    limits.checkEvery = std::numeric_limits<int>::max();
    const auto r = run("function f() local n = 0 while true do n = n + 1 if n > 4e8 then error('ran on') end end end", {}, "f",
                       limits);
    EXPECT_EQ(r.failure, ScriptFailure::timedOut) << c.name << ": " << r.error.toStdString();
    EXPECT_EQ(r.stoppedBy, c.cancelled ? ScriptStop::cancelled : ScriptStop::scriptTime) << c.name;
  }
}

// The watchdog asks the run's own thread for its look; a run inside a host function is left
// alone, so the host's waits are never cut short by it.
TEST(LuaSandbox, TheWatchdogLeavesAHostFunctionsWaitsAlone) {
  std::atomic<bool> cancelled{true};
  ScriptLimits limits;
  limits.cancelled = &cancelled;
  limits.checkEvery = std::numeric_limits<int>::max();
  bool interrupted = false;
  ScriptCall call;
  call.chunks = {{QStringLiteral("script"), QStringLiteral("function f() wait() while true do end end")}};
  call.function = QStringLiteral("f");
  call.withLogCallback = false;
  call.hostFunctions = {{QStringLiteral("wait"), [&](const std::vector<Json>&) {
                           // Several of the watchdog's rounds, each of which wants a look.
                           timespec pause{0, 300'000'000};
                           interrupted = ::nanosleep(&pause, nullptr) != 0;
                           return Json();
                         }}};
  const auto r = runScript(call, limits);
  EXPECT_FALSE(interrupted);
  EXPECT_EQ(r.failure, ScriptFailure::timedOut);
  EXPECT_EQ(r.stoppedBy, ScriptStop::cancelled);
}

// The real-time signals the watchdog may have taken for its looks, held back on this thread
// while the object lives, and let through at its end (a pending one is then taken at once).
class HeldLookSignals {
 public:
  HeldLookSignals() {
    sigemptyset(&signals_);
    for (int sig = SIGRTMIN + 6; sig <= SIGRTMAX - 2; ++sig) sigaddset(&signals_, sig);
    pthread_sigmask(SIG_BLOCK, &signals_, &before_);
  }
  ~HeldLookSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldLookSignals(const HeldLookSignals&) = delete;
  HeldLookSignals& operator=(const HeldLookSignals&) = delete;

  bool pending() const {
    sigset_t now;
    sigpending(&now);
    for (int sig = SIGRTMIN + 6; sig <= SIGRTMAX - 2; ++sig)
      if (sigismember(&now, sig)) return true;
    return false;
  }
  // What is pending comes now, on this thread; later ones wait again.
  void letThroughOnce() {
    pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  }

 private:
  sigset_t signals_;
  sigset_t before_;
};

// A stopped run that keeps the watchdog's look waiting (its signal held back on its thread) and
// ends on its own once the watchdog has asked; false when no look was asked for in a minute.
bool runAskedForALook(HeldLookSignals& held) {
  std::atomic<bool> stopped{true};
  ScriptLimits limits;
  limits.cancelled = &stopped;
  limits.checkEvery = std::numeric_limits<int>::max();
  bool asked = false;
  ScriptCall call;
  call.chunks = {{QStringLiteral("script"),
                  QStringLiteral("function f() while not asked() do for i = 1, 20000 do end end return 1 end")}};
  call.function = QStringLiteral("f");
  call.withLogCallback = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  call.hostFunctions = {{QStringLiteral("asked"), [&](const std::vector<Json>&) {
                           asked = held.pending();
                           return Json(asked || std::chrono::steady_clock::now() > until);
                         }}};
  const auto r = runScript(call, limits);
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  return asked;
}

struct LateLookCase {
  const char* name;
  bool nested;  // the asked run ran inside a host function of the run that goes on
};

// The watchdog's look is a signal to the run's thread, and it may come after the run it was for
// has ended: it must then set no hook, neither on that run's closed state nor on the run that
// now runs on the thread (the next one, which may sit where the ended one's context sat, or the
// one around it). Such a run here is stopped but never looks by itself and holds the
// watchdog's own looks back, so it ends as stopped only if it took the ended run's look.
TEST(LuaSandbox, AWatchdogsLookThatComesAfterItsRunEndedIsTakenByNoOtherRun) {
  for (const LateLookCase c : {LateLookCase{"the next run on the thread", false}, LateLookCase{"the run around it", true}}) {
    HeldLookSignals held;
    std::atomic<bool> stopped{false};
    ScriptLimits limits;
    limits.cancelled = &stopped;
    limits.checkEvery = std::numeric_limits<int>::max();
    bool asked = false;
    ScriptCall call;
    call.chunks = {{QStringLiteral("script"), QStringLiteral("function f() step() local n = 0 for i = 1, 1000 do n = n + i end "
                                                             "return n end")}};
    call.function = QStringLiteral("f");
    call.withLogCallback = false;
    if (!c.nested) asked = runAskedForALook(held);
    call.hostFunctions = {{QStringLiteral("step"), [&](const std::vector<Json>&) {
                             if (c.nested) asked = runAskedForALook(held);
                             // The ended run's look comes now; then this run is stopped, so one
                             // look taken by it ends it.
                             held.letThroughOnce();
                             stopped = true;
                             return Json();
                           }}};
    const auto r = runScript(call, limits);
    ASSERT_TRUE(asked) << c.name << ": the watchdog asked for no look";
    EXPECT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
    EXPECT_EQ(r.value, 500500) << c.name;
  }
}

}  // namespace
}  // namespace vadavuv::scripting

namespace vadavuv::scripting {
namespace {

// Each run may hold its cap, but the runs of the process hold no more than the budget together:
// a run that would pass it is refused with a text that says why, and runs after it are not.
TEST(LuaSandbox, RunsTogetherHoldNoMoreThanTheProcessBudget) {
  const std::size_t before = scriptBytesBudget();
  setScriptBytesBudget(std::size_t{48} << 20);
  const QString hold = QStringLiteral("function f() local t = {} for i = 1, 30 do t[i] = ('x'):rep(1 << 20) .. i end return #t end");
  ScriptRunResult inner;
  ScriptCall outer;
  outer.chunks = {{QStringLiteral("script"),
                   QStringLiteral("function f() local t = {} for i = 1, 30 do t[i] = ('y'):rep(1 << 20) .. i end"
                                  " nested() return #t end")}};
  outer.function = QStringLiteral("f");
  outer.withLogCallback = false;
  outer.hostFunctions = {{QStringLiteral("nested"), [&](const std::vector<Json>&) {
                            inner = run(hold);
                            return Json();
                          }}};
  const auto first = runScript(outer);
  const auto alone = run(hold);
  const QString refusal = budgetText();
  setScriptBytesBudget(before);
  ASSERT_TRUE(first.ok()) << first.error.toStdString();
  EXPECT_EQ(inner.failure, ScriptFailure::outOfMemory);
  EXPECT_EQ(inner.error, refusal);
  EXPECT_TRUE(inner.budgetRefused);
  EXPECT_TRUE(inner.error.contains("48 MiB")) << inner.error.toStdString();
  ASSERT_TRUE(alone.ok()) << alone.error.toStdString();
  EXPECT_EQ(alone.value, 30);
  EXPECT_EQ(scriptBytesHeld(), 0u);
}

}  // namespace
}  // namespace vadavuv::scripting
