#include "scripting/lua_sandbox.h"

#include "core/query_row.h"
#include "utils/date_time.h"

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// Lua raises with longjmp: no function that calls a raising Lua API keeps a C++ object with a
// destructor alive across that call, and no C++ exception leaves a function Lua called.
namespace vadavuv::scripting {

namespace {

constexpr int kHookInstructions = 10000;
constexpr int kMaxDepth = 200;
constexpr int kMaxLogLines = 10000;
constexpr qsizetype kMaxLogBytes = 4 << 20;
constexpr unsigned kTimeMagic = 0x7473u;

// The one value a list holds for null.
char nullSentinel = 0;
// Markers of the empty tables json.object() and json.array() make (registry keys).
char objectMarker = 0;
// The metatable of host maps that keep their key order, and the weak table of their orders.
char orderedMarker = 0;
char keyOrders = 0;
char arrayMarker = 0;

class SteadyClock : public ScriptClock {
 public:
  std::chrono::nanoseconds now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
};

thread_local const std::atomic<bool>* scopeCancelled = nullptr;

// The small blocks of one run, from one region of its own by size class, given back all at once
// when the run ends: a fresh state's thousands of small blocks cost malloc more than a short
// script costs to run. Past the region, blocks come from malloc; a freed block waits for another
// of its class, so the region is all the memory this adds to what the cap counts.
class RunHeap {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 256;
  static constexpr std::size_t kRegion = 256 * 1024;

  RunHeap() = default;
  RunHeap(const RunHeap&) = delete;
  RunHeap& operator=(const RunHeap&) = delete;
  ~RunHeap() { std::free(base_); }

  bool holds(const void* p) const {
    const char* c = static_cast<const char*>(p);
    return base_ && c >= base_ && c < base_ + kRegion;
  }
  // A block of n bytes (1..kLargest), or null when the region has none left for its class.
  void* take(std::size_t n) {
    const std::size_t c = classOf(n);
    if (void* p = free_[c]) {
      free_[c] = *static_cast<void**>(p);
      return p;
    }
    if (!base_) {
      base_ = static_cast<char*>(std::malloc(kRegion));
      if (!base_) return nullptr;
      next_ = base_;
    }
    const std::size_t size = (c + 1) * kGrain;
    if (static_cast<std::size_t>(base_ + kRegion - next_) < size) return nullptr;
    void* p = next_;
    next_ += size;
    return p;
  }
  // A block this heap gave, of the size it was asked for.
  void give(void* p, std::size_t n) {
    const std::size_t c = classOf(n);
    *static_cast<void**>(p) = free_[c];
    free_[c] = p;
  }
  static bool fits(std::size_t n) { return n <= kLargest; }
  static bool sameClass(std::size_t a, std::size_t b) { return classOf(a) == classOf(b); }

 private:
  static std::size_t classOf(std::size_t n) { return (n + kGrain - 1) / kGrain - 1; }

  char* base_ = nullptr;
  char* next_ = nullptr;
  void* free_[kLargest / kGrain] = {};
};

struct RunContext {
  const ScriptClock* clock = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
  const std::atomic<bool>* scopeCancelled = nullptr;
  std::chrono::nanoseconds deadline{};
  std::chrono::nanoseconds totalDeadline{};
  bool hasTotalDeadline = false;
  ScriptStop stop = ScriptStop::none;
  std::string traceback;
  Json hostValue;
  std::size_t cap = 0;
  std::size_t used = 0;
  std::size_t maxValues = 0;
  RunHeap heap;
  bool memoryRefused = false;
  bool timedOut = false;
  QStringList logs;
  qsizetype logBytes = 0;
  std::string scratch;
  QByteArray functionName;
  const ScriptCall* call = nullptr;
};

struct TimeBox {
  unsigned magic;
  bool utc;
  qint64 microseconds;
};

RunContext* contextOf(lua_State* L) { return *static_cast<RunContext**>(lua_getextraspace(L)); }

// Lua's allocator for a run: the cap on what it may hold, small blocks from the run's heap.
void* cappedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
  auto* ctx = static_cast<RunContext*>(ud);
  RunHeap& heap = ctx->heap;
  const std::size_t old = ptr ? osize : 0;
  if (nsize == 0) {
    if (ptr && heap.holds(ptr)) heap.give(ptr, old);
    else std::free(ptr);
    ctx->used -= old;
    return nullptr;
  }
  if (nsize > old && ctx->used - old + nsize > ctx->cap) {
    ctx->memoryRefused = true;
    return nullptr;
  }
  void* out = nullptr;
  const bool inHeap = ptr && heap.holds(ptr);
  if (inHeap && RunHeap::fits(nsize) && RunHeap::sameClass(old, nsize)) {
    out = ptr;
  } else if (!ptr || inHeap) {
    if (RunHeap::fits(nsize)) out = heap.take(nsize);
    if (!out) out = std::malloc(nsize);
    if (!out) return nullptr;
    if (ptr) {
      std::memcpy(out, ptr, std::min(old, nsize));
      heap.give(ptr, old);
    }
  } else if (RunHeap::fits(nsize) && (out = heap.take(nsize))) {
    // A malloc block shrunk into the heap's size classes.
    std::memcpy(out, ptr, std::min(old, nsize));
    std::free(ptr);
  } else {
    out = std::realloc(ptr, nsize);
    if (!out) return nullptr;
  }
  ctx->used = ctx->used - old + nsize;
  return out;
}

ScriptStop pastDeadline(const RunContext* ctx) {
  if (ctx->cancelled && ctx->cancelled->load(std::memory_order_relaxed)) return ScriptStop::cancelled;
  if (ctx->scopeCancelled && ctx->scopeCancelled->load(std::memory_order_relaxed)) return ScriptStop::cancelled;
  const auto now = ctx->clock->now();
  const bool script = now >= ctx->deadline;
  const bool total = ctx->hasTotalDeadline && now >= ctx->totalDeadline;
  // Both passed between two checks: the one passed first.
  if (script && total) return ctx->totalDeadline < ctx->deadline ? ScriptStop::totalTime : ScriptStop::scriptTime;
  if (script) return ScriptStop::scriptTime;
  if (total) return ScriptStop::totalTime;
  return ScriptStop::none;
}

// Calls the library function a wrapper holds (its upvalue 1) with the wrapper's arguments.
int callWrapped(lua_State* L, int results) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, results);
  return results == LUA_MULTRET ? lua_gettop(L) : results;
}

void countHook(lua_State* L, lua_Debug*);

// From now on every instruction raises, so a pcall in the script cannot carry on; the message
// handlers of xpcall no longer run (see guardedHandler).
void endRun(lua_State* L, RunContext* ctx, ScriptStop stop) {
  if (!ctx->timedOut) ctx->stop = stop;
  ctx->timedOut = true;
  lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
}

void countHook(lua_State* L, lua_Debug*) {
  RunContext* ctx = contextOf(L);
  if (!ctx->timedOut) {
    const ScriptStop stop = pastDeadline(ctx);
    if (stop == ScriptStop::none) return;
    endRun(L, ctx, stop);
  }
  luaL_error(L, "Script execution timed out");
}

// xpcall's message handler, wrapped. Lua calls a handler before it unwinds, and for an error the
// hook raised it calls it with hooks off: the script's handler would then run with no deadline.
// Past the deadline the message passes unchanged and no script code runs.
int guardedHandler(lua_State* L) {
  if (contextOf(L)->timedOut) {
    lua_settop(L, 1);
    return 1;
  }
  return callWrapped(L, 1);
}

// xpcall(f, handler, ...) with the handler guarded; upvalue 1 is the library's xpcall.
int safeXpcall(lua_State* L) {
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, guardedHandler, 1);
  lua_replace(L, 2);
  return callWrapped(L, LUA_MULTRET);
}

TimeBox* testTime(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(TimeBox)) return nullptr;
  auto* box = static_cast<TimeBox*>(lua_touserdata(L, idx));
  return box && box->magic == kTimeMagic ? box : nullptr;
}

TimeBox* checkTime(lua_State* L, int idx) {
  TimeBox* box = testTime(L, idx);
  if (!box) luaL_typeerror(L, idx, "time");
  return box;
}

void pushTime(lua_State* L, qint64 microseconds, bool utc) {
  auto* box = static_cast<TimeBox*>(lua_newuserdatauv(L, sizeof(TimeBox), 0));
  box->magic = kTimeMagic;
  box->utc = utc;
  box->microseconds = microseconds;
  luaL_setmetatable(L, "vadavuv.time");
}

int timeIso(lua_State* L) {
  const TimeBox* box = checkTime(L, 1);
  char text[64];
  std::size_t n = 0;
  {
    const QByteArray iso = DateTime::fromMicroseconds(box->microseconds, box->utc).toIso8601String().toUtf8();
    n = std::min<std::size_t>(static_cast<std::size_t>(iso.size()), sizeof text);
    std::memcpy(text, iso.constData(), n);
  }
  lua_pushlstring(L, text, n);
  return 1;
}

int timeMs(lua_State* L) {
  const TimeBox* box = checkTime(L, 1);
  lua_pushinteger(L, box->microseconds / 1000);
  return 1;
}

int timeEq(lua_State* L) {
  const TimeBox* a = testTime(L, 1);
  const TimeBox* b = testTime(L, 2);
  lua_pushboolean(L, a && b && a->microseconds == b->microseconds);
  return 1;
}

int timeLt(lua_State* L) {
  lua_pushboolean(L, checkTime(L, 1)->microseconds < checkTime(L, 2)->microseconds);
  return 1;
}

int timeLe(lua_State* L) {
  lua_pushboolean(L, checkTime(L, 1)->microseconds <= checkTime(L, 2)->microseconds);
  return 1;
}

// Plain search in linear time (glibc's memmem): a C loop no deadline reaches must stay short.
const char* findPlain(const char* haystack, std::size_t length, const char* needle, std::size_t needleLength) {
  if (needleLength == 0) return haystack;
  return static_cast<const char*>(memmem(haystack, length, needle, needleLength));
}

// string.find, always plain: pattern matching runs C loops no deadline reaches.
int plainFind(lua_State* L) {
  std::size_t length = 0;
  std::size_t needleLength = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  const char* needle = luaL_checklstring(L, 2, &needleLength);
  lua_Integer init = luaL_optinteger(L, 3, 1);
  const auto len = static_cast<lua_Integer>(length);
  if (init < 0) init = init < -len ? 1 : len + init + 1;
  else if (init == 0) init = 1;
  if (init > len + 1) {
    luaL_pushfail(L);
    return 1;
  }
  const std::size_t from = static_cast<std::size_t>(init - 1);
  const char* at = findPlain(text + from, length - from, needle, needleLength);
  if (!at) {
    luaL_pushfail(L);
    return 1;
  }
  const lua_Integer first = static_cast<lua_Integer>(at - text) + 1;
  lua_pushinteger(L, first);
  lua_pushinteger(L, first + static_cast<lua_Integer>(needleLength) - 1);
  return 2;
}

// string.rep without its endless loop over empty pieces.
int safeRep(lua_State* L) {
  std::size_t length = 0;
  std::size_t sepLength = 0;
  luaL_checklstring(L, 1, &length);
  const lua_Integer n = luaL_checkinteger(L, 2);
  luaL_optlstring(L, 3, "", &sepLength);
  if (n <= 0 || length + sepLength == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  return callWrapped(L, 1);
}

// table.move over at most ten million slots: its loop runs in C, out of the deadline's reach.
int safeMove(lua_State* L) {
  const lua_Integer f = luaL_checkinteger(L, 2);
  const lua_Integer e = luaL_checkinteger(L, 3);
  if (e >= f && (e - f > 10'000'000 || e - f < 0)) return luaL_error(L, "too many elements to move");
  return callWrapped(L, 1);
}

// string.split(text, separator): the plain pieces between separators, empty ones kept.
int plainSplit(lua_State* L) {
  std::size_t textLength = 0;
  std::size_t sepLength = 0;
  const char* text = luaL_checklstring(L, 1, &textLength);
  const char* sep = luaL_checklstring(L, 2, &sepLength);
  luaL_argcheck(L, sepLength > 0, 2, "separator cannot be empty");
  lua_newtable(L);
  lua_Integer index = 1;
  std::size_t start = 0;
  while (true) {
    const char* found = findPlain(text + start, textLength - start, sep, sepLength);
    const std::size_t end = found ? static_cast<std::size_t>(found - text) : textLength;
    lua_pushlstring(L, text + start, end - start);
    lua_rawseti(L, -2, index++);
    if (!found) break;
    start = end + sepLength;
  }
  return 1;
}

// string.replace(text, from, to): every plain occurrence of from replaced by to.
int plainReplace(lua_State* L) {
  std::size_t textLength = 0;
  std::size_t fromLength = 0;
  std::size_t toLength = 0;
  const char* text = luaL_checklstring(L, 1, &textLength);
  const char* from = luaL_checklstring(L, 2, &fromLength);
  const char* to = luaL_checklstring(L, 3, &toLength);
  luaL_argcheck(L, fromLength > 0, 2, "text to replace cannot be empty");
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  std::size_t start = 0;
  while (true) {
    const char* found = findPlain(text + start, textLength - start, from, fromLength);
    if (!found) break;
    const std::size_t at = static_cast<std::size_t>(found - text);
    luaL_addlstring(&buffer, text + start, at - start);
    luaL_addlstring(&buffer, to, toLength);
    start = at + fromLength;
  }
  luaL_addlstring(&buffer, text + start, textLength - start);
  luaL_pushresult(&buffer);
  return 1;
}

// setmetatable without finalizers: Lua runs __gc with its hooks off, so a finalizer would be
// out of the deadline's reach.
int safeSetmetatable(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    const int kind = lua_rawget(L, 2);
    lua_pop(L, 1);
    if (kind != LUA_TNIL) return luaL_error(L, "finalizers (__gc) are not available to scripts");
  }
  return callWrapped(L, 1);
}


// Raw and non-allocating: whether the table at idx carries that marker metatable.
bool hasMarker(lua_State* L, int idx, const void* marker) {
  if (!lua_getmetatable(L, idx)) return false;
  lua_rawgetp(L, LUA_REGISTRYINDEX, marker);
  const bool same = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return same;
}

// The text of a number key, as Lua would write it.
std::string numberText(lua_State* L, int idx) {
  int isInteger = 0;
  const lua_Integer i = lua_tointegerx(L, idx, &isInteger);
  char text[64];
  if (lua_isinteger(L, idx) && isInteger) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(i));
  } else {
    std::snprintf(text, sizeof text, "%.14g", static_cast<double>(lua_tonumber(L, idx)));
  }
  return text;
}

std::string keyText(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TSTRING: {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, idx, &n);
      return QString::fromUtf8(s, static_cast<qsizetype>(n)).toStdString();
    }
    case LUA_TNUMBER:
      return numberText(L, idx);
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) ? "true" : "false";
    default:
      return lua_typename(L, lua_type(L, idx));
  }
}

// Why a conversion to JSON stopped; `stop` is set when the run's deadline or cancel ended it.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const std::string& what, ScriptStop stop = ScriptStop::none)
      : std::runtime_error(what), stop(stop) {}
  ScriptStop stop;
};

// Lua values to JSON in one linear pass, bounded as the run is: the values made count against
// the run's value cap and their bytes against its memory cap, and the deadline and the cancel
// flag are read every few thousand values. A table inside itself is refused; one met at several
// places converts at each, so it counts at each. Values without a JSON form become null and are
// remembered for the logs. Never raises a Lua error: only raw, non-allocating reads.
class JsonConversion {
 public:
  JsonConversion(lua_State* L, RunContext& ctx, const char* what) : L_(L), ctx_(ctx), what_(what) {}

  Json convert(int idx) { return value(lua_absindex(L_, idx), 0, std::string_view()); }

  // "The result holds a function (at "fn"), which has no JSON form: it became null."
  QStringList droppedNotes() const {
    QStringList out;
    for (const auto& [type, seen] : dropped_) {
      QString line = QStringLiteral("%1 holds a %2").arg(QString::fromUtf8(what_), QString::fromUtf8(type));
      if (!seen.firstKey.empty()) line += QStringLiteral(" (at \"%1\")").arg(QString::fromStdString(seen.firstKey));
      line += seen.count == 1 ? QStringLiteral(", which has no JSON form: it became null")
                              : QStringLiteral(" and %1 more, which have no JSON form: they became null").arg(seen.count - 1);
      line[0] = line[0].toUpper();
      out << line;
    }
    return out;
  }

 private:
  static constexpr std::size_t kCheckEvery = 4096;
  static constexpr std::size_t kValueBytes = sizeof(Json);
  static constexpr std::size_t kEntryBytes = sizeof(std::pair<const std::string, Json>);

  void count(std::size_t bytes) {
    ++values_;
    bytes_ += bytes;
    if (values_ > ctx_.maxValues) {
      throw ConversionError(std::string(what_) + " has more than " + std::to_string(ctx_.maxValues) + " values" + sharedNote());
    }
    if (bytes_ > ctx_.cap) {
      throw ConversionError(std::string(what_) + " is larger than " + std::to_string(ctx_.cap >> 20) + " MiB" + sharedNote());
    }
    if (values_ % kCheckEvery == 0) {
      const ScriptStop stop = ctx_.timedOut ? ctx_.stop : pastDeadline(&ctx_);
      if (stop != ScriptStop::none) {
        endRun(L_, &ctx_, stop);
        throw ConversionError("Script execution timed out", stop);
      }
    }
  }

  std::string sharedNote() const {
    return shared_ ? " (a table that stands at several places in it counts at each)" : "";
  }

  static std::size_t textBytes(std::size_t length) { return length + (length > 15 ? sizeof(std::string) : 0); }

  Json value(int idx, int depth, std::string_view key) {
    switch (lua_type(L_, idx)) {
      case LUA_TBOOLEAN:
        count(kValueBytes);
        return Json(static_cast<bool>(lua_toboolean(L_, idx)));
      case LUA_TNUMBER:
        count(kValueBytes);
        if (lua_isinteger(L_, idx)) return Json(static_cast<std::int64_t>(lua_tointeger(L_, idx)));
        return Json(static_cast<double>(lua_tonumber(L_, idx)));
      case LUA_TSTRING: {
        std::size_t n = 0;
        const char* s = lua_tolstring(L_, idx, &n);
        count(kValueBytes + textBytes(n));
        return Json(QString::fromUtf8(s, static_cast<qsizetype>(n)).toStdString());
      }
      case LUA_TTABLE:
        return table(idx, depth);
      case LUA_TUSERDATA:
        count(kValueBytes);
        if (const TimeBox* box = testTime(L_, idx)) return core::dateTimeValue(DateTime::fromMicroseconds(box->microseconds, box->utc));
        drop("userdata value", key);
        return Json();
      case LUA_TLIGHTUSERDATA:
        count(kValueBytes);
        if (lua_touserdata(L_, idx) != &nullSentinel) drop("userdata value", key);
        return Json();
      case LUA_TFUNCTION:
        count(kValueBytes);
        drop("function", key);
        return Json();
      case LUA_TTHREAD:
        count(kValueBytes);
        drop("thread", key);
        return Json();
      default:
        count(kValueBytes);
        return Json();
    }
  }

  void drop(const char* type, std::string_view key) {
    auto& seen = dropped_[type];
    if (seen.count++ == 0) seen.firstKey = std::string(key);
  }

  Json table(int idx, int depth) {
    if (depth > kMaxDepth || !lua_checkstack(L_, 4)) throw ConversionError("value nested too deeply");
    const void* self = lua_topointer(L_, idx);
    if (!open_.insert(self).second) throw ConversionError(std::string(what_) + " holds a table that contains itself");
    if (!seen_.insert(self).second) shared_ = true;
    Json out = entries(idx, depth);
    open_.erase(self);
    return out;
  }

  Json entries(int idx, int depth) {
    count(kValueBytes + 3 * sizeof(void*));
    lua_Integer n = 0;
    lua_Integer maxIndex = 0;
    bool sequence = true;
    lua_pushnil(L_);
    while (lua_next(L_, idx) != 0) {
      ++n;
      int isInteger = 0;
      const lua_Integer k = lua_type(L_, -2) == LUA_TNUMBER && lua_isinteger(L_, -2) ? lua_tointegerx(L_, -2, &isInteger) : 0;
      if (!isInteger || k < 1) sequence = false;
      else maxIndex = std::max(maxIndex, k);
      lua_pop(L_, 1);
    }
    if (n == 0 && hasMarker(L_, idx, &arrayMarker)) return Json::array();
    if (sequence && n > 0 && maxIndex == n) {
      Json list = Json::array();
      auto& items = list.get_ref<Json::array_t&>();
      items.reserve(static_cast<std::size_t>(n));
      for (lua_Integer i = 1; i <= n; ++i) {
        lua_rawgeti(L_, idx, i);
        items.push_back(value(lua_gettop(L_), depth + 1, std::string_view()));
        lua_pop(L_, 1);
      }
      return list;
    }
    struct Field {
      std::size_t rank;
      std::string key;
      Json value;
    };
    std::vector<Field> fields;
    fields.reserve(static_cast<std::size_t>(n));
    lua_pushnil(L_);
    while (lua_next(L_, idx) != 0) {
      std::string key = keyText(L_, lua_gettop(L_) - 1);
      count(kEntryBytes - kValueBytes + textBytes(key.size()));
      Json item = value(lua_gettop(L_), depth + 1, key);
      fields.push_back(Field{std::numeric_limits<std::size_t>::max(), std::move(key), std::move(item)});
      lua_pop(L_, 1);
    }
    std::unordered_map<std::string_view, std::size_t> rank;
    if (hasMarker(L_, idx, &orderedMarker)) {
      lua_rawgetp(L_, LUA_REGISTRYINDEX, &keyOrders);
      lua_pushvalue(L_, idx);
      lua_rawget(L_, -2);
      if (lua_type(L_, -1) == LUA_TTABLE) {
        const lua_Integer listed = static_cast<lua_Integer>(lua_rawlen(L_, -1));
        rank.reserve(static_cast<std::size_t>(listed));
        // The order lists only keys of the map as the host gave it; its texts live in the state.
        for (lua_Integer i = 1; i <= listed; ++i) {
          lua_rawgeti(L_, -1, i);
          std::size_t len = 0;
          const char* k = lua_type(L_, -1) == LUA_TSTRING ? lua_tolstring(L_, -1, &len) : nullptr;
          if (k) rank.emplace(std::string_view(k, len), static_cast<std::size_t>(i));
          lua_pop(L_, 1);
        }
      }
      lua_pop(L_, 2);
    }
    if (!rank.empty()) {
      for (Field& f : fields) {
        const auto it = rank.find(f.key);
        if (it != rank.end()) f.rank = it->second;
      }
    }
    // Listed keys in the host's order, the others in text order; a key written twice (1 and
    // "1") keeps its last value.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return a.rank != b.rank ? a.rank < b.rank : a.key < b.key; });
    Json map = Json::object();
    auto& out = map.get_ref<Json::object_t&>();
    out.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i + 1 < fields.size() && fields[i + 1].key == fields[i].key) continue;
      out.emplace_back(std::move(fields[i].key), std::move(fields[i].value));
    }
    return map;
  }

  struct Dropped {
    std::size_t count = 0;
    std::string firstKey;
  };

  lua_State* L_;
  RunContext& ctx_;
  const char* what_;
  std::size_t values_ = 0;
  std::size_t bytes_ = 0;
  bool shared_ = false;
  std::unordered_set<const void*> open_;
  std::unordered_set<const void*> seen_;
  std::map<std::string, Dropped> dropped_;
};

// A value converted for the host (an argument, a logged value): the run's bounds, no notes.
Json toJson(lua_State* L, int idx) {
  JsonConversion conversion(L, *contextOf(L), "the value");
  return conversion.convert(idx);
}

void pushJson(lua_State* L, const Json& value, int depth, bool inList);

void pushJsonObject(lua_State* L, const Json& value, int depth) {
  lua_createtable(L, 0, static_cast<int>(std::min<std::size_t>(value.size(), 1 << 20)));
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.value().is_null()) continue;  // null is an absent key
    const std::string& key = it.key();
    lua_pushlstring(L, key.data(), key.size());
    pushJson(L, it.value(), depth + 1, false);
    lua_rawset(L, -3);
  }
  if (value.size() < 2 || !contextOf(L)->call->keepHostKeyOrder) return;
  // The order beside the map (weakly), and the metatable whose __pairs follows it.
  lua_rawgetp(L, LUA_REGISTRYINDEX, &keyOrders);
  lua_pushvalue(L, -2);
  lua_createtable(L, static_cast<int>(std::min<std::size_t>(value.size(), 1 << 20)), 0);
  lua_Integer i = 1;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.value().is_null()) continue;
    lua_pushlstring(L, it.key().data(), it.key().size());
    lua_rawseti(L, -2, i++);
  }
  lua_rawset(L, -3);
  lua_pop(L, 1);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &orderedMarker);
  lua_setmetatable(L, -2);
}

// The iterator of an ordered map: upvalues order list, position, set of listed keys, whether
// the listed keys are done (then raw next over the rest).
int orderedNext(lua_State* L) {
  lua_settop(L, 2);
  if (!lua_toboolean(L, lua_upvalueindex(4))) {
    lua_Integer pos = lua_tointeger(L, lua_upvalueindex(2));
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, lua_upvalueindex(1)));
    while (++pos <= n) {
      lua_rawgeti(L, lua_upvalueindex(1), pos);
      lua_pushvalue(L, -1);
      lua_rawget(L, 1);
      if (!lua_isnil(L, -1)) {
        lua_pushinteger(L, pos);
        lua_replace(L, lua_upvalueindex(2));
        return 2;
      }
      lua_pop(L, 2);
    }
    lua_pushinteger(L, pos);
    lua_replace(L, lua_upvalueindex(2));
    lua_pushboolean(L, 1);
    lua_replace(L, lua_upvalueindex(4));
    lua_pushnil(L);
    lua_replace(L, 2);
  }
  // The keys the script added, in the table's own order.
  lua_pushvalue(L, 2);
  while (lua_next(L, 1) != 0) {
    lua_pushvalue(L, -2);
    lua_rawget(L, lua_upvalueindex(3));
    const bool listed = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (!listed) return 2;
    lua_pop(L, 1);
  }
  return 0;
}

int orderedPairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &keyOrders);
  lua_pushvalue(L, 1);
  lua_rawget(L, -2);
  if (lua_type(L, -1) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_newtable(L);
  }
  lua_remove(L, -2);
  const int list = lua_gettop(L);
  lua_pushinteger(L, 0);
  lua_newtable(L);
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, list));
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, list, i);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
  }
  lua_pushboolean(L, 0);
  lua_pushcclosure(L, orderedNext, 4);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

void pushJson(lua_State* L, const Json& value, int depth, bool inList) {
  if (depth > kMaxDepth) luaL_error(L, "value nested too deeply");
  luaL_checkstack(L, 4, "value nested too deeply");
  switch (value.type()) {
    case Json::value_t::null:
      if (inList) lua_pushlightuserdata(L, &nullSentinel);
      else lua_pushnil(L);
      return;
    case Json::value_t::boolean:
      lua_pushboolean(L, value.get<bool>());
      return;
    case Json::value_t::number_integer:
      lua_pushinteger(L, value.get<std::int64_t>());
      return;
    case Json::value_t::number_unsigned: {
      const auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(LUA_MAXINTEGER)) lua_pushinteger(L, static_cast<lua_Integer>(u));
      else lua_pushnumber(L, static_cast<lua_Number>(u));
      return;
    }
    case Json::value_t::number_float:
      lua_pushnumber(L, value.get<double>());
      return;
    case Json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      lua_pushlstring(L, s.data(), s.size());
      return;
    }
    case Json::value_t::binary: {
      const auto at = core::dateTimeOf(value);
      if (at) pushTime(L, at->microseconds(), at->isUtc());
      else if (inList) lua_pushlightuserdata(L, &nullSentinel);
      else lua_pushnil(L);
      return;
    }
    case Json::value_t::array: {
      lua_createtable(L, static_cast<int>(std::min<std::size_t>(value.size(), 1 << 20)), 0);
      lua_Integer i = 1;
      for (const auto& element : value) {
        pushJson(L, element, depth + 1, true);
        lua_rawseti(L, -2, i++);
      }
      return;
    }
    case Json::value_t::object:
      pushJsonObject(L, value, depth);
      return;
    default:
      lua_pushnil(L);
  }
}

// The reason a conversion failed, for the script's error (kept in the context: no C++ object may
// live across the raise).
void noteFailure(RunContext* ctx, const char* doing, const std::exception* e) {
  try {
    ctx->scratch = doing;
    if (e) ctx->scratch += std::string(": ") + e->what();
  } catch (...) {
  }
}

// A value's text for the logger: text as it is, everything else as JSON.
int valueTextFunction(lua_State* L) {
  RunContext* ctx = contextOf(L);
  lua_settop(L, 1);
  bool failed = false;
  try {
    ctx->scratch = scriptValueText(toJson(L, 1)).toStdString();
  } catch (const std::exception& e) {
    noteFailure(ctx, "value cannot be written as text", &e);
    failed = true;
  } catch (...) {
    noteFailure(ctx, "value cannot be written as text", nullptr);
    failed = true;
  }
  lua_pushlstring(L, ctx->scratch.data(), ctx->scratch.size());
  if (failed) return lua_error(L);
  return 1;
}

int logFunction(lua_State* L) {
  RunContext* ctx = contextOf(L);
  if (lua_gettop(L) < 1 || lua_isnil(L, 1)) return 0;
  if (ctx->logs.size() >= kMaxLogLines || ctx->logBytes >= kMaxLogBytes) return 0;
  bool failed = false;
  try {
    QString line;
    if (lua_type(L, 1) == LUA_TSTRING) {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, 1, &n);
      line = QString::fromUtf8(s, static_cast<qsizetype>(n));
    } else {
      line = scriptValueText(toJson(L, 1));
    }
    // One line never takes more than what the logs have left.
    if (line.size() > kMaxLogBytes - ctx->logBytes) line.truncate(kMaxLogBytes - ctx->logBytes);
    ctx->logBytes += line.size();
    ctx->logs.append(line);
  } catch (const std::exception& e) {
    noteFailure(ctx, "value cannot be logged", &e);
    failed = true;
  } catch (...) {
    noteFailure(ctx, "value cannot be logged", nullptr);
    failed = true;
  }
  if (!failed) return 0;
  lua_pushlstring(L, ctx->scratch.data(), ctx->scratch.size());
  return lua_error(L);
}

int jsonObject(lua_State* L) {
  lua_newtable(L);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &objectMarker);
  lua_setmetatable(L, -2);
  return 1;
}

int jsonArray(lua_State* L) {
  lua_newtable(L);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &arrayMarker);
  lua_setmetatable(L, -2);
  return 1;
}


// Calls host function number upvalue(1) of the run. The C++ work happens in a block that ends
// before any Lua error is raised.
int hostFunction(lua_State* L) {
  RunContext* ctx = contextOf(L);
  const auto index = static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(1)));
  const ScriptHostFunction& host = ctx->call->hostFunctions[index];
  bool failed = false;
  bool converted = true;
  {
    std::vector<Json> arguments;
    try {
      const int n = lua_gettop(L);
      for (int i = 1; i <= n; ++i) arguments.push_back(toJson(L, i));
    } catch (const std::exception& e) {
      noteFailure(ctx, "argument cannot be passed to the host", &e);
      converted = false;
    } catch (...) {
      noteFailure(ctx, "argument cannot be passed to the host", nullptr);
      converted = false;
    }
    if (converted) {
      const auto started = ctx->clock->now();
      try {
        ctx->hostValue = host.call(arguments);
      } catch (const std::exception& e) {
        failed = true;
        ctx->scratch = e.what();
      } catch (...) {
        failed = true;
        ctx->scratch = "host function failed";
      }
      // Host time is not script time.
      ctx->deadline += ctx->clock->now() - started;
    }
  }
  if (!converted || failed) {
    lua_pushlstring(L, ctx->scratch.data(), ctx->scratch.size());
    return lua_error(L);
  }
  pushJson(L, ctx->hostValue, 0, false);
  return 1;
}

int logFunction(lua_State* L);

// Publishes the run's host functions (and the logger) as globals or fields of global tables.
int installHostFunctions(lua_State* L) {
  RunContext* ctx = contextOf(L);
  const auto& functions = ctx->call->hostFunctions;
  auto publish = [L](const QByteArray& name) {
    // The function is on top of the stack.
    const int dot = name.indexOf('.');
    if (dot < 0) {
      lua_setglobal(L, name.constData());
      return;
    }
    const QByteArray table = name.left(dot);
    const QByteArray field = name.mid(dot + 1);
    if (lua_getglobal(L, table.constData()) != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -1);
      lua_setglobal(L, table.constData());
    }
    lua_insert(L, -2);
    lua_setfield(L, -2, field.constData());
    lua_pop(L, 1);
  };
  for (std::size_t i = 0; i < functions.size(); ++i) {
    lua_pushinteger(L, static_cast<lua_Integer>(i));
    lua_pushcclosure(L, hostFunction, 1);
    publish(functions[i].name.toUtf8());
  }
  if (ctx->call->globalLog) {
    lua_pushcfunction(L, logFunction);
    publish("log");
    lua_pushcfunction(L, logFunction);
    publish("logger.log");
  }
  return 0;
}

int tracebackHandler(lua_State* L) {
  RunContext* ctx = contextOf(L);
  lua_settop(L, 1);
  // An error table with __tostring is said by it; the script's code runs here, still under the
  // deadline (an error the hook raised is a text).
  if (lua_type(L, 1) == LUA_TTABLE && !ctx->timedOut && luaL_getmetafield(L, 1, "__tostring") != LUA_TNIL) {
    lua_pop(L, 1);
    luaL_tolstring(L, 1, nullptr);
    lua_replace(L, 1);
  }
  const char* message = lua_tostring(L, 1);
  luaL_traceback(L, L, message, 1);
  std::size_t n = 0;
  const char* text = lua_tolstring(L, -1, &n);
  try {
    ctx->traceback.assign(text, n);
  } catch (...) {
  }
  lua_pop(L, 1);
  return 1;
}

void removeGlobal(lua_State* L, const char* name) {
  lua_pushnil(L);
  lua_setglobal(L, name);
}

int openSandbox(lua_State* L) {
  luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  luaL_requiref(L, LUA_UTF8LIBNAME, luaopen_utf8, 1);
  lua_settop(L, 0);
  for (const char* name : {"load", "dofile", "loadfile", "require", "collectgarbage", "print", "warn"}) removeGlobal(L, name);
  lua_getglobal(L, "setmetatable");
  lua_pushcclosure(L, safeSetmetatable, 1);
  lua_setglobal(L, "setmetatable");
  lua_getglobal(L, "xpcall");
  lua_pushcclosure(L, safeXpcall, 1);
  lua_setglobal(L, "xpcall");

  lua_getglobal(L, LUA_STRLIBNAME);
  for (const char* name : {"dump", "match", "gmatch", "gsub"}) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pushcfunction(L, plainFind);
  lua_setfield(L, -2, "find");
  lua_getfield(L, -1, "rep");
  lua_pushcclosure(L, safeRep, 1);
  lua_setfield(L, -2, "rep");
  lua_pushcfunction(L, plainSplit);
  lua_setfield(L, -2, "split");
  lua_pushcfunction(L, plainReplace);
  lua_setfield(L, -2, "replace");
  lua_pop(L, 1);

  luaL_newmetatable(L, "vadavuv.time");
  lua_newtable(L);
  lua_pushcfunction(L, timeIso);
  lua_setfield(L, -2, "iso");
  lua_pushcfunction(L, timeMs);
  lua_setfield(L, -2, "ms");
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, timeIso);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, timeEq);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, timeLt);
  lua_setfield(L, -2, "__lt");
  lua_pushcfunction(L, timeLe);
  lua_setfield(L, -2, "__le");
  lua_pushliteral(L, "time");
  lua_setfield(L, -2, "__metatable");
  lua_pop(L, 1);

  lua_getglobal(L, LUA_TABLIBNAME);
  lua_getfield(L, -1, "move");
  lua_pushcclosure(L, safeMove, 1);
  lua_setfield(L, -2, "move");
  lua_pop(L, 1);

  lua_pushlightuserdata(L, &nullSentinel);
  lua_setglobal(L, "null");
  lua_newtable(L);
  lua_pushliteral(L, "object");
  lua_setfield(L, -2, "__name");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &objectMarker);
  lua_newtable(L);
  lua_pushliteral(L, "array");
  lua_setfield(L, -2, "__name");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &arrayMarker);
  lua_newtable(L);
  lua_pushcfunction(L, orderedPairs);
  lua_setfield(L, -2, "__pairs");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &orderedMarker);
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &keyOrders);
  lua_newtable(L);
  lua_pushlightuserdata(L, &nullSentinel);
  lua_setfield(L, -2, "null");
  lua_pushcfunction(L, jsonObject);
  lua_setfield(L, -2, "object");
  lua_pushcfunction(L, jsonArray);
  lua_setfield(L, -2, "array");
  lua_setglobal(L, "json");
  lua_pushcfunction(L, valueTextFunction);
  lua_setglobal(L, "__text");
  return 0;
}

// Calls the entry with its arguments; its one result stays on the stack.
int callEntry(lua_State* L) {
  RunContext* ctx = contextOf(L);
  const ScriptCall& call = *ctx->call;
  lua_settop(L, 0);
  lua_getglobal(L, ctx->functionName.constData());
  if (lua_type(L, 1) != LUA_TFUNCTION) {
    lua_pushliteral(L, "no function named ");
    lua_pushlstring(L, ctx->functionName.constData(), static_cast<std::size_t>(ctx->functionName.size()));
    lua_concat(L, 2);
    return lua_error(L);
  }
  int count = 0;
  if (call.withLogCallback) {
    lua_pushcfunction(L, logFunction);
    ++count;
  }
  for (const Json& argument : call.arguments) {
    pushJson(L, argument, 0, false);
    ++count;
  }
  lua_call(L, count, 1);
  return 1;
}

// The run's error text for an error value of any kind.
QString errorText(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  const int type = lua_type(L, idx);
  switch (type) {
    case LUA_TSTRING: {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, idx, &n);
      return QString::fromUtf8(s, static_cast<qsizetype>(n));
    }
    case LUA_TNUMBER:
      return QString::fromStdString(numberText(L, idx));
    case LUA_TNIL:
      return QStringLiteral("nil");
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) ? QStringLiteral("true") : QStringLiteral("false");
    case LUA_TTABLE:
      try {
        return scriptValueText(toJson(L, idx));
      } catch (...) {
      }
      [[fallthrough]];
    default:
      return QStringLiteral("(error object is a %1 value)").arg(QString::fromUtf8(lua_typename(L, type)));
  }
}

int appendBytes(lua_State*, const void* p, std::size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

// The bytecode of a chunk, compiled once in a state of its own: a batch runs the same script
// over thousands of rows, and compiling it was a large share of each short run. Trusted chunks
// are stripped (loading their lines and local names was about 7 % of a short run); a user's
// script keeps them, so its errors name the same lines. Only bytecode made here from a text is
// ever loaded. Null when the text does not compile or is too large to compile outside the run's
// memory cap (its run then compiles the text itself and reports any error).
std::shared_ptr<const std::string> compiledBytecode(const QByteArray& text, const QByteArray& name, bool trusted) {
  static constexpr qsizetype kMaxCachedText = 64 * 1024;
  static constexpr std::size_t kMaxUserEntries = 32;
  if (!trusted && text.size() > kMaxCachedText) return nullptr;
  static std::mutex mutex;
  static std::map<std::pair<QByteArray, QByteArray>, std::shared_ptr<const std::string>> cache[2];
  std::lock_guard lock(mutex);
  auto& entries = cache[trusted ? 1 : 0];
  auto key = std::make_pair(name, text);
  if (const auto it = entries.find(key); it != entries.end()) return it->second;
  // Scripts change as the user edits them: only the last few are kept.
  if (!trusted && entries.size() >= kMaxUserEntries) entries.clear();
  std::shared_ptr<const std::string> out;
  if (lua_State* L = luaL_newstate()) {
    std::string bytes;
    if (luaL_loadbufferx(L, text.constData(), static_cast<std::size_t>(text.size()), name.constData(), "t") == LUA_OK &&
        lua_dump(L, appendBytes, &bytes, trusted ? 1 : 0) == 0)
      out = std::make_shared<const std::string>(std::move(bytes));
    lua_close(L);
  }
  entries.emplace(std::move(key), out);
  return out;
}

}  // namespace

ScriptCancelScope::ScriptCancelScope(const std::atomic<bool>* flag) : previous_(scopeCancelled) { scopeCancelled = flag; }

ScriptCancelScope::~ScriptCancelScope() { scopeCancelled = previous_; }

const ScriptClock& ScriptClock::steady() {
  static const SteadyClock clock;
  return clock;
}

QString scriptValueText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return QStringLiteral("null");
  if (value.is_number_float()) {
    // Reals keep a fraction, as Lua writes them: 1.0, not 1.
    const double d = value.get<double>();
    QString text = QString::number(d, 'g', 14);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1String("inf")) &&
        !text.contains(QLatin1String("nan")))
      text += QStringLiteral(".0");
    return text;
  }
  return core::valueText(value);
}

ScriptRunResult runScript(const ScriptCall& call, const ScriptLimits& limits) {
  RunContext ctx;
  ctx.clock = limits.clock ? limits.clock : &ScriptClock::steady();
  ctx.cancelled = limits.cancelled;
  ctx.scopeCancelled = scopeCancelled;
  ctx.maxValues = limits.maxValues;
  ctx.deadline = ctx.clock->now() + std::chrono::duration_cast<std::chrono::nanoseconds>(limits.timeout);
  if (limits.totalTimeout.count() > 0) {
    ctx.hasTotalDeadline = true;
    ctx.totalDeadline = ctx.clock->now() + std::chrono::duration_cast<std::chrono::nanoseconds>(limits.totalTimeout);
  }
  ctx.cap = limits.memoryBytes;
  ctx.call = &call;
  ctx.functionName = call.function.toUtf8();

  ScriptRunResult result;
  lua_State* L = lua_newstate(cappedAlloc, &ctx);
  if (!L) {
    result.failure = ScriptFailure::outOfMemory;
    result.error = QStringLiteral("not enough memory");
    return result;
  }
  *static_cast<RunContext**>(lua_getextraspace(L)) = &ctx;

  auto fail = [&](int status) {
    if (ctx.timedOut) {
      result.failure = ScriptFailure::timedOut;
      result.error = QStringLiteral("Script execution timed out");
    } else if (status == LUA_ERRMEM || ctx.memoryRefused) {
      result.failure = ScriptFailure::outOfMemory;
      result.error = QStringLiteral("not enough memory");
    } else {
      result.failure = ScriptFailure::error;
      result.error = errorText(L, -1);
    }
  };

  // The host's own tables live as long as the state: collecting while they are made is wasted.
  lua_gc(L, LUA_GCSTOP);
  lua_pushcfunction(L, openSandbox);
  int status = lua_pcall(L, 0, 0, 0);
  if (status == LUA_OK && (!call.hostFunctions.empty() || call.globalLog)) {
    lua_pushcfunction(L, installHostFunctions);
    status = lua_pcall(L, 0, 0, 0);
  }
  lua_gc(L, LUA_GCRESTART);
  if (status == LUA_OK) {
    lua_sethook(L, countHook, LUA_MASKCOUNT, kHookInstructions);
    for (const ScriptChunk& chunk : call.chunks) {
      const QByteArray text = chunk.text.toUtf8();
      const QByteArray name = "=" + chunk.name.toUtf8();
      const auto bytecode = compiledBytecode(text, name, chunk.trusted);
      if (bytecode)
        status = luaL_loadbufferx(L, bytecode->data(), bytecode->size(), name.constData(), "b");
      else
        status = luaL_loadbufferx(L, text.constData(), static_cast<std::size_t>(text.size()), name.constData(), "t");
      if (status != LUA_OK) {
        result.compileError = status == LUA_ERRSYNTAX;
        break;
      }
      status = lua_pcall(L, 0, 0, 0);
      if (status != LUA_OK) break;
    }
  }
  if (status == LUA_OK) {
    lua_pushcfunction(L, tracebackHandler);
    lua_pushcfunction(L, callEntry);
    status = lua_pcall(L, 0, 1, 1);
  }
  if (status == LUA_OK) {
    try {
      JsonConversion conversion(L, ctx, "the result");
      result.value = conversion.convert(-1);
      for (const QString& note : conversion.droppedNotes()) ctx.logs.append(note);
    } catch (const ConversionError& e) {
      result.failure = e.stop != ScriptStop::none ? ScriptFailure::timedOut : ScriptFailure::error;
      result.error = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
      result.failure = ScriptFailure::outOfMemory;
      result.error = QStringLiteral("not enough memory");
    } catch (const std::exception& e) {
      result.failure = ScriptFailure::error;
      result.error = QString::fromUtf8(e.what());
    }
  } else {
    fail(status);
  }
  lua_settop(L, 0);
  lua_close(L);
  result.logs = std::move(ctx.logs);
  result.stoppedBy = result.failure == ScriptFailure::timedOut ? ctx.stop : ScriptStop::none;
  if (!result.ok()) result.traceback = QString::fromStdString(ctx.traceback);
  return result;
}

}  // namespace vadavuv::scripting
