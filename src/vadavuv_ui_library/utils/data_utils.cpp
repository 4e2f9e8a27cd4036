/*
 * Sums, averages and compares the numbers under a key in JSON rows, and picks texts and coloured
 * tags out of such data. The row aggregates share forEachCounted, which decides what counts:
 * finite numbers, directly under the key or one level down in an object. Only
 * getCumulativeForVariable reads a lone row by itself. Other values are skipped without an error,
 * and a result with nothing counted is 0.
 */
#include "vadavuv_ui_library/utils/data_utils.h"

#include "utils/util.h"

#include <cmath>
#include <limits>

namespace vadavuv::ui {

namespace {

bool isFiniteNumber(const Json& v) {
  if (!v.is_number()) return false;
  // Integers are finite by nature; only floats need the test. Numbers written as strings and
  // booleans don't count.
  return !v.is_number_float() || std::isfinite(v.get<double>());
}

// These two overloads let the templates below take rows by value or by pointer; a pointer must not
// be null.
const Json& countedRowOf(const Json& row) { return row; }
const Json& countedRowOf(const Json* row) { return *row; }

// Calls `use` with every counted value under the key.
template <class Rows, class Use>
void forEachCounted(const QString& key, const Rows& rows, Use&& use) {
  // The key is looked up whole, so a dot in "sleep.type" is part of the name and not a path.
  const std::string k = key.toStdString();
  for (const auto& entry : rows) {
    const Json& row = countedRowOf(entry);
    if (!row.is_object()) continue;
    const auto it = row.find(k);
    if (it == row.end()) continue;
    if (it->is_object()) {
      // An object {"a": 2, "b": 3} counts as two values. Arrays and anything nested deeper are
      // passed over.
      for (const auto& inner : *it) {
        if (isFiniteNumber(inner)) use(inner);
      }
    } else if (isFiniteNumber(*it)) {
      use(*it);
    }
  }
}

// Keeps an integer and a floating total side by side, because a float may turn up as late as the
// last value. 1 and 2 give the integer 3; 1 and 2.5 give 3.5.
struct Sum {
  bool real = false;
  qint64 integer = 0;
  double total = 0.0;
  qint64 count = 0;
  void add(const Json& v) {
    ++count;
    total += v.get<double>();
    if (v.is_number_float()) real = true;
    else if (v.is_number_unsigned()) integer += static_cast<qint64>(v.get<std::uint64_t>());
    else integer += v.get<qint64>();
  }
  Json value() const { return real ? Json(total) : Json(integer); }
};

template <class Rows, class Better>
Json extreme(const QString& key, const Rows& rows, Better&& better) {
  std::optional<Json> best;
  forEachCounted(key, rows, [&](const Json& v) {
    // The strict comparison keeps the first of equal values. The JSON value itself is stored, so
    // an integer stays an integer although the comparison uses doubles.
    if (!best || better(v.get<double>(), best->get<double>())) best = v;
  });
  return best ? *best : Json(0);
}

std::optional<unsigned int> parseHexColor(QString text) {
  // Qt would take a "0x" prefix and spaces; only bare hex digits are a colour here.
  for (QChar c : text) {
    if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) return std::nullopt;
  }
  bool ok = false;
  // Digits beyond 64 bits fail here and give no colour; between 32 and 64 bits only the low 32 are
  // kept, so "1FF2196F3" becomes 0xFF2196F3.
  const qulonglong value = text.toULongLong(&ok, 16);
  if (!ok || text.isEmpty()) return std::nullopt;
  return static_cast<unsigned int>(value & 0xFFFFFFFFull);
}

constexpr unsigned int kBlue = 0xFF2196F3;

}  // namespace

namespace {

template <class Rows>
Json countedSumOfRows(const QString& key, const Rows& rows) {
  Sum sum;
  forEachCounted(key, rows, [&](const Json& v) { sum.add(v); });
  return sum.value();
}

constexpr auto kCountedLarger = [](double a, double b) { return a > b; };
constexpr auto kCountedSmaller = [](double a, double b) { return a < b; };

}  // namespace

// Both forms of rows run through the same templates, so they follow the same counting rules.
Json getSumForVariable(const QString& key, const std::vector<Json>& rows) { return countedSumOfRows(key, rows); }
Json getMaxForVariable(const QString& key, const std::vector<Json>& rows) { return extreme(key, rows, kCountedLarger); }
Json getMinForVariable(const QString& key, const std::vector<Json>& rows) { return extreme(key, rows, kCountedSmaller); }
Json getSumForVariable(const QString& key, JsonRowRefs rows) { return countedSumOfRows(key, rows); }
Json getMaxForVariable(const QString& key, JsonRowRefs rows) { return extreme(key, rows, kCountedLarger); }
Json getMinForVariable(const QString& key, JsonRowRefs rows) { return extreme(key, rows, kCountedSmaller); }

// Each nested value weighs as much as a direct one: rows holding {"a": 2, "b": 4} and 6 average 12
// / 3 = 4. The count is tested to avoid dividing by zero.
double getAverageForVariable(const QString& key, JsonRowRefs rows) {
  double total = 0.0;
  qint64 count = 0;
  forEachCounted(key, rows, [&](const Json& v) {
    total += v.get<double>();
    ++count;
  });
  return count == 0 ? 0.0 : total / static_cast<double>(count);
}

double getSumForNumberList(const std::vector<double>& values) {
  double total = 0.0;
  for (double v : values) {
    // A single NaN or infinity would otherwise spoil the whole total.
    if (std::isfinite(v)) total += v;
  }
  return total;
}

// Finds the first entry whose key contains the search text, ignoring case, so "type" also matches
// "sleep.type". A null value returns the text "null"; no value at all means that no key matched.
std::optional<QString> findValueFromMap(const Json& map, const QString& searchKey) {
  if (!map.is_object()) return std::nullopt;
  const QString needle = searchKey.toLower();
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (!QString::fromStdString(it.key()).toLower().contains(needle)) continue;
    if (it->is_null()) return QStringLiteral("null");
    return jsonValueText(*it);
  }
  return std::nullopt;
}

const std::vector<QString>& categoryColumns() {
  static const std::vector<QString> columns = {
      "sleep.type",
      "sleep.weekday_number",
      "stress.resilience_level",
      "stress.day_summary",
      "stress.cardio_load_status",
      "training.type",
      "sleep.overall_sleep_score_qualifier",
      "sleep.sleep_score_duration",
      "sleep.sleep_score_stress",
      "sleep.sleep_score_awake_count",
      "sleep.sleep_score_rem_percentage",
      "sleep.sleep_score_restlessness",
      "sleep.sleep_score_light_percentage",
      "sleep.sleep_score_deep_percentage",
      "sleep.validation",
      "activity.activity_type",
      "activity.stress_qualifier",
      "tag",
  };
  return columns;
}

// Collects tags in the order they first appear. The first occurrence of a name also fixes its
// colour. A row can add tags from its "_tagObjects" array and one more from its flat columns.
std::vector<std::pair<QString, unsigned int>> getUniqueTags(const std::vector<Json>& rows) {
  std::vector<std::pair<QString, unsigned int>> out;
  const auto collected = [&](const QString& name) {
    for (const auto& [n, c] : out) {
      if (n == name) return true;
    }
    return false;
  };
  const auto textOf = [](const Json& object, const char* key) -> std::optional<QString> {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
  };
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    if (const auto objects = row.find("_tagObjects"); objects != row.end() && objects->is_array()) {
      for (const Json& tag : *objects) {
        if (!tag.is_object()) continue;
        // A name or colour that is there but no text makes the element unusable.
        bool faulty = false;
        for (const char* key : {"customName", "abstractTagId", "tagTypeCode", "color"}) {
          const auto it = tag.find(key);
          // Null is treated like a missing field and doesn't rule the element out.
          if (it != tag.end() && !it->is_null() && !it->is_string()) faulty = true;
        }
        if (faulty) continue;
        std::optional<QString> name = textOf(tag, "customName");
        // An empty customName falls through to abstractTagId, but tagTypeCode is used only when
        // abstractTagId is absent or null.
        if (!name || name->isEmpty()) name = textOf(tag, "abstractTagId");
        if (!name) name = textOf(tag, "tagTypeCode");
        if (!name || collected(*name)) continue;
        unsigned int color = kBlue;
        if (const auto text = textOf(tag, "color")) {
          QString hex = *text;
          // parseHexColor refuses the x of a prefix, so it is taken out first: "0xFF00FF00" is
          // parsed as "FF00FF00". Unreadable text falls back to blue.
          hex.remove(QStringLiteral("0x")).remove(QStringLiteral("0X"));
          color = parseHexColor(hex).value_or(kBlue);
        }
        out.emplace_back(*name, color);
      }
    }
    // The first of these keys that is present decides, even if its value is null; then the row
    // adds no flat tag.
    const Json* nameValue = nullptr;
    for (const char* key : {"tag.tag", "tag.abstractTagId", "tag.abstract_tag_id"}) {
      if (const auto it = row.find(key); it != row.end()) {
        nameValue = &*it;
        break;
      }
    }
    if (!nameValue || nameValue->is_null()) continue;
    const QString name = jsonValueText(*nameValue);
    if (collected(name)) continue;
    unsigned int color = kBlue;
    for (const char* key : {"tag.color", "tag.tagColor", "tag.tag_color"}) {
      if (const auto it = row.find(key); it != row.end()) {
        if (!it->is_null()) {
          QString hex = jsonValueText(*it);
          hex.remove(QStringLiteral("0x"));
          color = parseHexColor(hex).value_or(kBlue);
        }
        // Stops at the first colour key present; a null there leaves the tag blue.
        break;
      }
    }
    out.emplace_back(name, color);
  }
  return out;
}

}  // namespace vadavuv::ui

namespace vadavuv::ui {

double getCumulativeForVariable(const QString& key, const std::vector<Json>& rows) {
  if (rows.empty()) return 0.0;
  // A single row counts only a number directly under the key, so a nested object gives 0 here.
  // With two or more rows, forEachCounted adds the nested values as well.
  if (rows.size() == 1) {
    const Json& row = rows.front();
    if (!row.is_object()) return 0.0;
    const auto it = row.find(key.toStdString());
    if (it == row.end() || !isFiniteNumber(*it)) return 0.0;
    return it->get<double>();
  }
  double total = 0.0;
  forEachCounted(key, rows, [&](const Json& v) { total += v.get<double>(); });
  return total;
}

}  // namespace vadavuv::ui
