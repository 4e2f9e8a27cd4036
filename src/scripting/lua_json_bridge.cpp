#include "scripting/lua_json_bridge.h"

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

}  // namespace vadavuv::scripting::lua_run
