#pragma once

// Strict readers of the values in a provider's sleep record (Polar, Garmin, Intervals.icu).
// Numbers count as sent: a whole real (45.0) is that integer, a real with a fraction (45.5)
// refuses the record for an integer column; an integer is a real. A wrong kind refuses the
// record with a SleepRecordError that names the key.
#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

#include "utils/json.h"

namespace vadavuv::sleep {

class SleepRecordError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The value under `key`, null when the object lacks it; `object` must be an object.
const Json& sleepJsonValue(const Json& object, const char* key);
bool sleepJsonHasValue(const Json& object, const char* key);

// Of a value (null gives nothing); `key` only names the value in the error.
std::optional<qint64> sleepIntOrNull(const Json& value, const char* key);
std::optional<double> sleepRealOrNull(const Json& value, const char* key);
std::optional<QString> sleepTextOrNull(const Json& value, const char* key);

// Of an object's key.
std::optional<qint64> sleepIntOrNullAt(const Json& object, const char* key);
std::optional<double> sleepRealOrNullAt(const Json& object, const char* key);
std::optional<QString> sleepTextOrNullAt(const Json& object, const char* key);
qint64 sleepRequiredInt(const Json& object, const char* key);
QString sleepRequiredText(const Json& object, const char* key);

// The object under a key, null when missing or null; anything else refuses the record.
const Json* sleepObjectOrNullAt(const Json& object, const char* key);

}  // namespace vadavuv::sleep
