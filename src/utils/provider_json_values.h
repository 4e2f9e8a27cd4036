#pragma once

// Reading the values of a provider's JSON record (Oura, Polar, Garmin, Intervals.icu answers):
// numbers as sent. An integer field takes an integral number, also one written with a zero
// fraction (45.0 is 45); a fraction (45.5), a text or a boolean refuses the record, naming the
// key. A real field takes any finite number. Absent and null are the same: "not sent".
//
//   const Json& night = ...;
//   const qint64 hrMin = requiredJsonInt(night, "heart_rate_min");       // throws JsonValueError
//   const std::optional<double> rate = optionalJsonReal(night, "breathing_rate_avg");
//
// The savers catch JsonValueError per record, log it and go on with the next one.
#include "utils/json.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vadavuv {

// A value of a provider record that its field cannot take: missing where required, of the wrong
// kind, or a number the field cannot hold. what() reads "<key>: <reason>".
class JsonValueError : public std::runtime_error {
 public:
  JsonValueError(std::string key, const std::string& reason);
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

// The value under key, or nullptr when the object lacks it, holds null, or is no object.
const Json* jsonValueOrNull(const Json& object, std::string_view key);

// One value read as its field needs it; `key` only names it in the error. Null is refused here:
// the optional readers below handle "not sent".
qint64 jsonIntValue(const Json& value, std::string_view key);
double jsonRealValue(const Json& value, std::string_view key);
QString jsonTextValue(const Json& value, std::string_view key);
bool jsonBoolValue(const Json& value, std::string_view key);

std::optional<qint64> optionalJsonInt(const Json& object, std::string_view key);
std::optional<double> optionalJsonReal(const Json& object, std::string_view key);
std::optional<QString> optionalJsonText(const Json& object, std::string_view key);
std::optional<bool> optionalJsonBool(const Json& object, std::string_view key);

// Missing or null refuses ("<key>: missing").
qint64 requiredJsonInt(const Json& object, std::string_view key);
double requiredJsonReal(const Json& object, std::string_view key);
QString requiredJsonText(const Json& object, std::string_view key);
bool requiredJsonBool(const Json& object, std::string_view key);

// A nested object or list kept as compact JSON text (a hypnogram, a series); none when not sent.
std::optional<QString> optionalJsonDump(const Json& object, std::string_view key);

// The provider's daily collections merged into one object per "day": days in order of first
// appearance (the lists in order), each the entries of the first item of that day of every list,
// a later list's entries replacing an earlier one's. Items without a "day" text are left out;
// a value that is no list counts as empty.
std::vector<Json> mergeProviderItemsByDay(const std::vector<Json>& lists);

}  // namespace vadavuv
