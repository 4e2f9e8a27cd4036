#pragma once

// Lua values to JSON and back, bounded by the run.

#include "scripting/lua_run_context.h"

#include "core/query_row.h"
#include "utils/date_time.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vadavuv::scripting::lua_run {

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

}  // namespace vadavuv::scripting::lua_run
