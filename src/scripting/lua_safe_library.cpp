#include "scripting/lua_run_context.h"

#include "core/query_row.h"
#include "utils/date_time.h"

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>

#include <algorithm>
#include <limits>
#include <map>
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
namespace vadavuv::scripting::lua_run {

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
  if (length >= kLookAtBytes) lookAtClock(L);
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

// string.rep without its endless loop over empty pieces, copying by doubling: the library's
// copies one piece at a time, a hundred million copies for a one-byte piece.
int safeRep(lua_State* L) {
  std::size_t length = 0;
  std::size_t sepLength = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  const lua_Integer n = luaL_checkinteger(L, 2);
  const char* sep = luaL_optlstring(L, 3, "", &sepLength);
  if (n <= 0 || length + sepLength == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  const std::size_t unit = length + sepLength;
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max() / 2;
  if (static_cast<std::size_t>(n) > kMax / unit) return luaL_error(L, "resulting string too large");
  // n pieces each followed by the separator; the last separator is cut.
  const std::size_t whole = unit * static_cast<std::size_t>(n);
  const std::size_t total = whole - sepLength;
  if (whole >= kLookAtBytes) lookAtClock(L);
  luaL_Buffer buffer;
  char* out = luaL_buffinitsize(L, &buffer, whole);
  std::memcpy(out, text, length);
  std::memcpy(out + length, sep, sepLength);
  std::size_t filled = unit;
  while (filled < whole) {
    const std::size_t step = std::min(filled, whole - filled);
    std::memcpy(out + filled, out, step);
    filled += step;
  }
  luaL_pushresultsize(&buffer, total);
  return 1;
}

// A library function whose C loop runs over its text (upper, reverse, utf8.len ...): over a
// large text it looks at the clock first, so a loop of such calls ends at its deadline.
int clockedText(lua_State* L) {
  const int n = lua_gettop(L);
  for (int i = 1; i <= n; ++i) {
    if (lua_type(L, i) != LUA_TSTRING) continue;
    std::size_t length = 0;
    lua_tolstring(L, i, &length);
    if (length >= kLookAtBytes) {
      lookAtClock(L);
      break;
    }
  }
  return callWrapped(L, LUA_MULTRET);
}

// A table function whose C loop runs over the table (unpack): it always looks.
int clockedTable(lua_State* L) {
  lookAtClock(L);
  return callWrapped(L, LUA_MULTRET);
}

// A function of many arguments (string.char, utf8.char): as many as the stack holds, a million
// at most, looked at first when there are many.
int clockedArguments(lua_State* L) {
  if (lua_gettop(L) >= kLookEvery) lookAtClock(L);
  return callWrapped(L, LUA_MULTRET);
}

// Looks at the clock every kLookEvery steps of a C loop.
void stepTaken(lua_State* L, RunContext* ctx) {
  if (++ctx->steps >= kLookEvery) {
    ctx->steps = 0;
    lookAtClock(L);
  }
}

// The comparison table.sort makes without a comparator, in a function of its own so that a
// long sort looks at the clock as it goes.
int clockedLess(lua_State* L) {
  stepTaken(L, contextOf(L));
  lua_pushboolean(L, lua_compare(L, 1, 2, LUA_OPLT));
  return 1;
}

// table.sort: the library's sort of a large table without a comparator compares in C, out of
// the deadline's reach for all its n log n comparisons; it is handed a comparison that looks.
// A comparator of the script's is its own code, under the deadline.
int safeSort(lua_State* L) {
  lookAtClock(L);
  if (lua_type(L, 1) == LUA_TTABLE && lua_isnoneornil(L, 2)) {
    if (luaL_len(L, 1) >= kSortLookFrom) {
      lua_settop(L, 1);
      lua_pushcfunction(L, clockedLess);
    }
  }
  return callWrapped(L, 0);
}

// table.concat(list, sep, i, j), the library's own steps, looking at the clock as it goes over
// a long list. Anything but a table goes to the library's, which says what is wrong.
int safeConcat(lua_State* L) {
  lookAtClock(L);
  if (lua_type(L, 1) != LUA_TTABLE) return callWrapped(L, 1);
  RunContext* ctx = contextOf(L);
  lua_Integer last = luaL_len(L, 1);
  std::size_t sepLength = 0;
  const char* sep = luaL_optlstring(L, 2, "", &sepLength);
  lua_Integer i = luaL_optinteger(L, 3, 1);
  last = luaL_optinteger(L, 4, last);
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  for (; i <= last; ++i) {
    stepTaken(L, ctx);
    lua_geti(L, 1, i);
    if (!lua_isstring(L, -1))
      return luaL_error(L, "invalid value (at index %I) in table for 'concat'", static_cast<LUAI_UACINT>(i));
    luaL_addvalue(&buffer);
    if (i == last) break;  // no step past the largest integer
    luaL_addlstring(&buffer, sep, sepLength);
  }
  luaL_pushresult(&buffer);
  return 1;
}

// table.insert(t, pos, v) and table.remove(t, pos) move every element after pos, one at a time
// in C: over a long list the moves look at the clock as they go. Other calls, and short moves,
// are the library's.
int safeInsert(lua_State* L) {
  if (lua_gettop(L) != 3 || lua_type(L, 1) != LUA_TTABLE) return callWrapped(L, 0);
  const lua_Integer e = luaL_len(L, 1) + 1;  // the first empty slot
  const lua_Integer pos = luaL_checkinteger(L, 2);
  luaL_argcheck(L, static_cast<lua_Unsigned>(pos) - 1u < static_cast<lua_Unsigned>(e), 2, "position out of bounds");
  if (e - pos < kLookEvery) return callWrapped(L, 0);
  RunContext* ctx = contextOf(L);
  for (lua_Integer i = e; i > pos; --i) {
    stepTaken(L, ctx);
    lua_geti(L, 1, i - 1);
    lua_seti(L, 1, i);
  }
  lua_seti(L, 1, pos);  // the value, on top
  return 0;
}

int safeRemove(lua_State* L) {
  if (lua_type(L, 1) != LUA_TTABLE) return callWrapped(L, 1);
  const lua_Integer size = luaL_len(L, 1);
  lua_Integer pos = luaL_optinteger(L, 2, size);
  if (pos != size)
    luaL_argcheck(L, static_cast<lua_Unsigned>(pos) - 1u <= static_cast<lua_Unsigned>(size), 2, "position out of bounds");
  if (size - pos < kLookEvery) return callWrapped(L, 1);
  RunContext* ctx = contextOf(L);
  lua_geti(L, 1, pos);  // the result
  for (; pos < size; ++pos) {
    stepTaken(L, ctx);
    lua_geti(L, 1, pos + 1);
    lua_seti(L, 1, pos);
  }
  lua_pushnil(L);
  lua_seti(L, 1, pos);
  return 1;
}

void wrapFields(lua_State* L, const char* library, std::initializer_list<const char*> names, lua_CFunction wrapper) {
  lua_getglobal(L, library);
  for (const char* name : names) {
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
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
  if (textLength >= kLookAtBytes) lookAtClock(L);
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
  if (textLength >= kLookAtBytes) lookAtClock(L);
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
  wrapFields(L, LUA_STRLIBNAME, {"byte", "format", "lower", "upper", "reverse", "sub", "pack", "unpack"}, clockedText);
  wrapFields(L, LUA_UTF8LIBNAME, {"len", "codepoint", "offset"}, clockedText);
  wrapFields(L, LUA_STRLIBNAME, {"char"}, clockedArguments);
  wrapFields(L, LUA_UTF8LIBNAME, {"char"}, clockedArguments);
  wrapFields(L, LUA_TABLIBNAME, {"unpack"}, clockedTable);
  wrapFields(L, LUA_TABLIBNAME, {"concat"}, safeConcat);
  wrapFields(L, LUA_TABLIBNAME, {"sort"}, safeSort);
  wrapFields(L, LUA_TABLIBNAME, {"insert"}, safeInsert);
  wrapFields(L, LUA_TABLIBNAME, {"remove"}, safeRemove);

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

}  // namespace vadavuv::scripting::lua_run
