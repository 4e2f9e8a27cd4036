/*
 * Builds pieces of SQL text and translates integration names to and from their stored codes, with
 * one array serving both directions.
 */
#include "data/duckdb/duckdb_util.h"

#include <QStringList>

#include <array>

namespace vadavuv::duck {

namespace {
// A name's position is its stored code, so reordering the array would change the meaning of
// existing rows.
const std::array<const char*, 6> kNames = {"polar", "oura", "garmin", "vadavuv", "apple_health", "intervals"};
}

QString parameterList(std::size_t first, std::size_t count, const QString& pattern) {
  QStringList out;
  for (std::size_t i = 0; i < count; ++i) out << pattern.arg(first + i);
  return out.join(QStringLiteral(", "));
}

QString escapeSql(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\''), QStringLiteral("''"));
  return out;
}

int sourceToInt(const QString& integration) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (integration == QLatin1String(kNames[i])) return static_cast<int>(i);
  }
  // One past the last name: any unlisted or differently cased name, such as "Polar", lands here.
  return 6;
}

QString formatSourceInt(const QString& integration) { return QString::number(sourceToInt(integration)); }

QString intToSource(int code) {
  if (code >= 0 && code < static_cast<int>(kNames.size())) return QString::fromLatin1(kNames[code]);
  return QStringLiteral("unknown");
}

}  // namespace vadavuv::duck
