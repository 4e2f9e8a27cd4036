/*
 * Supplies the text form of reals and the hash of texts for the training records.
 */
#include "features/training/model/model_text.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <string>

namespace vadavuv::training::text {

QString real(double v) {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // A whole 5 prints as "5" and gains ".0"; testing for 'e' keeps 1e+30 from becoming "1e+30.0".
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return QString::fromStdString(s);
}

}  // namespace vadavuv::training::text

namespace vadavuv::training::hashing {

std::size_t of(const QString& v) { return qHash(v); }

}  // namespace vadavuv::training::hashing
