#pragma once

#include "utils/enum_text.h"
#include "utils/json.h"
#include "utils/util.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

// Lenient reading of enumeration values from JSON. Each enumeration E declares
// `const EnumTexts<E>& enumTexts(E)` next to itself; these helpers find it by argument lookup.
namespace vadavuv::ui {

// "sum" for CalculationType::sum: what every writer puts into JSON.
template <class E>
QString enumName(E value) {
  return enumTexts(E{}).name(value);
}
// "CalculationType.sum": the text form of logs and text outputs.
template <class E>
QString enumText(E value) {
  return enumTexts(E{}).toString(value);
}
template <class E>
std::vector<E> enumValues() {
  return enumTexts(E{}).values();
}
// A select over all of E's members: the position of a member (the count when it is not one of
// them) and the member at a position (none outside).
template <class E>
int enumChoiceIndex(E value) {
  const std::vector<E> all = enumValues<E>();
  return static_cast<int>(std::find(all.begin(), all.end(), value) - all.begin());
}
template <class E>
std::optional<E> enumChoiceAt(int index) {
  const std::vector<E> all = enumValues<E>();
  if (index < 0 || index >= static_cast<int>(all.size())) return std::nullopt;
  return all[static_cast<std::size_t>(index)];
}
template <class E>
Json enumJson(E value) {
  return enumName(value).toStdString();
}
template <class E>
Json enumJson(const std::optional<E>& value) {
  return value ? enumJson(*value) : Json(nullptr);
}

// Null gives `defaultValue`; any other value is taken by its text form and matched first against
// the members' text forms, then against their names by the part after the last point; no match
// gives `defaultValue`. Case-sensitive.
template <class E>
std::optional<E> attemptToParseEnum(const Json& value, const std::vector<E>& values,
                                    std::type_identity_t<std::optional<E>> defaultValue = std::nullopt) {
  if (value.is_null()) return defaultValue;
  const auto& texts = enumTexts(E{});
  return vadavuv::attemptToParseEnum(jsonValueText(value), values, [&texts](E v) { return texts.toString(v); },
                                     defaultValue);
}

// The enumeration under `key` of an object; missing, null or unrecognised gives `fallback`.
template <class E>
std::optional<E> readEnum(const Json& map, const char* key, std::optional<E> fallback) {
  const auto it = map.find(key);
  if (it == map.end()) return fallback;
  return attemptToParseEnum(*it, enumValues<E>(), fallback);
}
template <class E>
E readEnum(const Json& map, const char* key, E fallback) {
  return *readEnum(map, key, std::optional<E>(fallback));
}

}  // namespace vadavuv::ui
