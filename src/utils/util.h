#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

#include "utils/enum_text.h"
#include "utils/json.h"

namespace vadavuv {

// A text that should hold a date, a number or another fixed form but does not.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Date-time of a loosely typed value: an integer or integer text (decimal or 0x hex) is
// milliseconds since the epoch as local time; other texts are ISO-8601 (FormatError when not);
// anything else (null, a real, a list) gives the current time.
QDateTime attemptToParseDateValue(const Json& value);
// As above; a QDateTime is returned as it is.
QDateTime attemptToParseDateValue(const QVariant& value);
QDateTime attemptToParseDateValue(const QString& text);

// ISO-8601 date or date-time ("2024-05-01", "2024-05-01T10:00:00.123456", "...Z", "...+02:00",
// date and time also separated by a blank). Zoned texts give UTC values, others local ones.
std::optional<QDateTime> tryParseIsoDateTime(const QString& text);

// The identifier of one data point as text: "id" when set, else the first key whose lower-case
// form contains "id"; nothing when neither is set.
std::optional<QString> getIdFromDataPoint(const Json& dataPoint);

// The field part of a metric name: the text after the last ".", or the whole text.
QString getVariableFieldName(const QString& variable);

// True when the process runs under the test runner (VADAVUV_TEST=1); callers then skip
// platform services and real files.
bool isTestEnvironment();

// The same calendar date as the value holds it, at local midnight.
QDateTime dateOnly(const QDateTime& value);

// Year, month and day equal, each read as the value holds it (no zone conversion).
bool isSameDate(const QDateTime& a, const QDateTime& b);

// Text form of a JSON scalar as it would be shown ("42", "4.5", "true", a string unchanged);
// objects and arrays as compact JSON.
QString jsonValueText(const Json& value);

}  // namespace vadavuv
