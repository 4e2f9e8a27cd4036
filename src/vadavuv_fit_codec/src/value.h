#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vadavuv::fit {

// One raw or decoded FIT value: empty (no value / null), a signed or unsigned 64-bit integer,
// a real, or a text. Unsigned 64-bit raw values keep all their bits.
using Value = std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::string>;
// Raw values use the same form; an empty slot is std::monostate.
using RawValue = Value;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }
inline bool isText(const Value& v) { return std::holds_alternative<std::string>(v); }
inline bool isInteger(const Value& v) {
  return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<std::uint64_t>(v);
}
inline bool isReal(const Value& v) { return std::holds_alternative<double>(v); }

// Numeric readings; nullopt for empty values, texts and integers that do not fit.
std::optional<double> toDouble(const Value& v);
std::optional<std::int64_t> toInt64(const Value& v);
std::optional<std::uint64_t> toUInt64(const Value& v);
std::optional<std::string> toText(const Value& v);

// A short form for messages and test output ("null", "72", "1.5", "\"abc\"").
std::string describe(const Value& v);

}  // namespace vadavuv::fit
