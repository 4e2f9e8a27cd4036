/*
 * Maps free-form sport names to four fixed keys by searching for fragments, where the first
 * matching group decides.
 */
#include "features/training/power_curve/power_curve_point.h"

#include <initializer_list>

namespace vadavuv::training {

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (text.contains(QLatin1String(p))) return true;
  return false;
}

}  // namespace

QString normalizePowerCurveSportType(const QString& sportType) {
  // The fragments are lower case and contains() minds case, so " Trail Run " must become "trail
  // run" before it can match "run".
  const QString s = sportType.trimmed().toLower();
  if (s.isEmpty()) return QStringLiteral("other");
  if (containsAny(s, {"cycl", "bike", "mtb", "bicycle"})) return QStringLiteral("cycling");
  if (containsAny(s, {"run", "trail_run", "jog"})) return QStringLiteral("running");
  if (containsAny(s, {"row", "erg"})) return QStringLiteral("rowing");
  return QStringLiteral("other");
}

}  // namespace vadavuv::training
