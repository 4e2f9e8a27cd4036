/*
 * Renders record values as readable text and hashes them, through overloads of one name, of,
 * chosen by the value's type. Containers and optionals call of again for what they hold, so a new
 * value type needs only its own overload. Fields gathers the rendered pairs in call order, and str
 * joins them.
 */
#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

// Text forms and hashing shared by the training records.
namespace vadavuv::training::text {

// Shortest exact form with a decimal point: 0.0, 5.0, 0.1, NaN, Infinity.
QString real(double v);
inline QString of(const QString& v) { return v; }
// A plain int is ambiguous between this overload and the double one, so counts have to be passed
// as qint64.
inline QString of(qint64 v) { return QString::number(v); }
// Keeps reals distinguishable from integers: 5.0 prints as "5.0", a qint64 5 as "5".
inline QString of(double v) { return real(v); }
inline QString of(const DateTime& v) { return v.toString(); }
inline QString of(Duration v) { return durationToString(v); }
inline QString of(const Position& p) { return QStringLiteral("(%1, %2)").arg(real(p.lat), real(p.lng)); }
template <class T>
QString of(const std::optional<T>& v) {
  return v ? of(*v) : QStringLiteral("null");
}

template <class T>
QString of(const SampleSeries<T>& s) {
  QStringList parts;
  // Takes the time from the series rather than the sample, which stores only its microseconds.
  for (const auto& e : s) parts << of(s.timeOf(e)) + QStringLiteral(": ") + of(e.value);
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}
template <class T>
QString of(const ZoneMap<T>& m) {
  QStringList parts;
  for (const auto& [k, v] : m) parts << k + QStringLiteral(": ") + of(v);
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// "Name(a: 1, b: x)" from name/value pairs.
class Fields {
 public:
  explicit Fields(const char* className) : name_(QString::fromLatin1(className)) {}
  template <class T>
  Fields& add(const char* field, const T& value) {
    parts_ << QString::fromLatin1(field) + QStringLiteral(": ") + of(value);
    return *this;
  }
  // Takes text the caller has already rendered and adds it unchanged, for values that no of
  // overload covers.
  Fields& addText(const char* field, const QString& rendered) {
    parts_ << QString::fromLatin1(field) + QStringLiteral(": ") + rendered;
    return *this;
  }
  QString str() const { return name_ + QLatin1Char('(') + parts_.join(QStringLiteral(", ")) + QLatin1Char(')'); }

 private:
  QString name_;
  QStringList parts_;
};

}  // namespace vadavuv::training::text

namespace vadavuv::training::hashing {

// 0.0 and -0.0 compare equal, so they hash alike.
inline std::size_t of(double v) { return std::hash<double>{}(v == 0.0 ? 0.0 : v); }
inline std::size_t of(qint64 v) { return std::hash<qint64>{}(v); }
std::size_t of(const QString& v);
inline std::size_t of(const DateTime& v) { return v.hash(); }
inline std::size_t of(Duration v) { return std::hash<qint64>{}(v.count()); }
template <class T>
std::size_t of(const std::optional<T>& v) {
  // An absent value gets a fixed hash. A present value may happen to share it, which is an
  // ordinary collision for equality to settle.
  return v ? of(*v) : std::size_t(0x51ed27);
}

}  // namespace vadavuv::training::hashing
