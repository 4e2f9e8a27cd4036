#pragma once

#include <QDate>
#include <QString>

#include <string>
#include <string_view>

#include "utils/provider_json_values.h"

namespace vadavuv::sleep {

// The value under `key` of a provider record, null when the record lacks it (or is no object).
inline const Json& sleepRecordValue(const Json& record, std::string_view key) {
  static const Json null;
  const Json* v = jsonValueOrNull(record, key);
  return v ? *v : null;
}

// A provider's calendar day as stored: exactly "yyyy-MM-dd" and a real date, else the night is
// refused (JsonValueError naming the key), so no reader meets a day it cannot place.
inline QString requireProviderDay(const QString& text, std::string_view key) {
  if (text.size() != 10 || !QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid())
    throw JsonValueError(std::string(key), "expected a date (yyyy-MM-dd), got \"" + text.left(40).toStdString() + "\"");
  return text;
}

}  // namespace vadavuv::sleep
