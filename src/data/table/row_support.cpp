#include "data/table/row_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vadavuv::db {

QString doubleText(double v) {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (v == 0.0) return std::signbit(v) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
  // Shortest round-trip digits first.
  char buf[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  const double mag = std::fabs(v);
  QString digits = QString::fromLatin1(buf);
  if (mag >= 1e-6 && mag < 1e21) {
    // Plain notation with at least one digit after the point.
    if (digits.contains(QLatin1Char('e'))) {
      const double parsed = std::strtod(buf, nullptr);
      // Re-print without exponent, trimming trailing zeros.
      std::snprintf(buf, sizeof buf, "%.17f", parsed);
      QString s = QString::fromLatin1(buf);
      // Trim to the shortest that still reads back.
      while (s.endsWith(QLatin1Char('0')) && !s.endsWith(QLatin1String(".0"))) {
        QString shorter = s.left(s.size() - 1);
        if (std::strtod(shorter.toLatin1().constData(), nullptr) != v) break;
        s = shorter;
      }
      digits = s;
    }
    if (!digits.contains(QLatin1Char('.'))) digits += QStringLiteral(".0");
    return digits;
  }
  // Exponent form as "1e+21" / "1.5e-7".
  const int e = digits.indexOf(QLatin1Char('e'));
  if (e < 0) return digits;
  QString mant = digits.left(e);
  int exp = digits.mid(e + 1).toInt();
  return mant + QStringLiteral("e") + (exp >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(std::abs(exp));
}

QString dateTimeText(const QDateTime& v) {
  QString s = v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (v.timeSpec() == Qt::UTC) s += QLatin1Char('Z');
  return s;
}

}  // namespace vadavuv::db
