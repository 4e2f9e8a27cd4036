#pragma once

// Text forms and hashing of row fields, shared by every generated row record.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>

namespace vadavuv::db {

// Shortest decimal that reads back as the same double: "1.0", "0.25", "1e+21", "NaN", "Infinity".
QString doubleText(double v);
// "2024-05-01 07:30:00.000" (+ microseconds when non-zero, "Z" for UTC values).
QString dateTimeText(const QDateTime& v);

inline std::size_t hashCombine(std::size_t seed, std::size_t h) {
  return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

inline std::size_t hashOf(qint64 v) { return std::hash<qint64>()(v); }
inline std::size_t hashOf(bool v) { return v ? 1231 : 1237; }
// Equal numbers hash equally: 0.0 and -0.0 fold together.
inline std::size_t hashOf(double v) { return std::hash<double>()(v == 0.0 ? 0.0 : v); }
inline std::size_t hashOf(const QString& v) { return std::hash<QString>()(v); }
inline std::size_t hashOf(const QByteArray& v) { return std::hash<QByteArray>()(v); }
inline std::size_t hashOf(const QDateTime& v) {
  return hashCombine(hashOf(qint64(v.toMSecsSinceEpoch())), hashOf(v.timeSpec() == Qt::UTC));
}
template <class E>
  requires std::is_enum_v<E>
std::size_t hashOf(E v) {
  return hashOf(qint64(v));
}
template <class T>
std::size_t hashOf(const std::optional<T>& v) {
  return v ? hashCombine(0x51ed27, hashOf(*v)) : std::size_t(0x2545f491);
}

}  // namespace vadavuv::db
