/*
 * Finds a row's date in two passes: fixed plain names first, then keys whose last dotted part is a
 * known date name. The first pass raises on text or milliseconds it cannot read, while the second
 * passes over them and goes on. firstDateKey repeats the same search order on names alone, so a
 * change to one search must be made in the other too.
 */
#include "core/data/row_date.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace vadavuv::core {

namespace {

enum class Strictness { raise, passOver };

// The date a value holds; nullopt to try the next key.
std::optional<DateTime> readDate(std::string_view key, const Json& value, Strictness strictness) {
  if (value.is_string()) {
    const QString text = QString::fromStdString(value.get<std::string>());
    if (auto parsed = parseIsoDateTime(text)) return parsed;
    if (strictness == Strictness::raise)
      throw RowDateError("Invalid date format under \"" + std::string(key) + "\": " + text.toStdString());
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const qint64 ms = value.get<qint64>();
    if (auto local = localFromMilliseconds(ms)) return local;
    if (strictness == Strictness::raise)
      throw RowDateError("Milliseconds out of range under \"" + std::string(key) + "\": " + std::to_string(ms));
    return std::nullopt;
  }
  return dateTimeOf(value);
}

// The size test keeps the index before the suffix in range, and the dot makes the suffix a whole
// last part: "sleep.date" qualifies for "date", "update" does not.
bool qualifies(std::string_view key, std::string_view suffix) {
  if (key == suffix) return true;
  return key.size() > suffix.size() && key.substr(key.size() - suffix.size()) == suffix &&
         key[key.size() - suffix.size() - 1] == '.';
}

// As texts of their own, so the map's search compares lengths before bytes.
const std::array<std::string, 4>& plainDateKeys() {
  static const std::array<std::string, 4> keys{"time", "week", "month", "date"};
  return keys;
}

// No entry holds a dot, so a key matches at most one of them and their order has no effect:
// "x.start_time" fails "time" because an underscore stands before it.
constexpr std::array<std::string_view, 5> kDateSuffixes{"date", "start_time", "time", "created_at", "timestamp"};

}  // namespace

std::optional<DateTime> getSuitableDateTimeFromDataPoint(const QueryRow& row) {
  if (!row.is_object()) return std::nullopt;
  for (const std::string& key : plainDateKeys()) {
    const auto it = row.find(key);
    if (it == row.end()) continue;
    if (auto date = readDate(key, *it, Strictness::raise)) return date;
  }
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& key = it.key();
    for (std::string_view suffix : kDateSuffixes) {
      if (!qualifies(key, suffix)) continue;
      if (auto date = readDate(key, it.value(), Strictness::passOver)) return date;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> firstDateKey(const std::vector<std::string>& keys) {
  // The order of the plain names decides, not that of the keys: {"sleep.date", "month", "time"}
  // gives 2.
  for (const std::string& plain : plainDateKeys())
    if (const auto it = std::find(keys.begin(), keys.end(), plain); it != keys.end())
      return static_cast<std::size_t>(it - keys.begin());
  for (std::size_t k = 0; k < keys.size(); ++k)
    for (std::string_view suffix : kDateSuffixes)
      if (qualifies(keys[k], suffix)) return k;
  return std::nullopt;
}

}  // namespace vadavuv::core
