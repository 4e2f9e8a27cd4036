#pragma once

#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

class QDateTime;

namespace vadavuv::duck {

// A TIMESTAMP value: microseconds since the Unix epoch, always a UTC instant.
struct DuckTimestamp {
  int64_t micros = 0;
  bool operator==(const DuckTimestamp&) const = default;
  auto operator<=>(const DuckTimestamp&) const = default;

  static DuckTimestamp fromDateTime(const QDateTime& dateTime);
  static DuckTimestamp fromMillis(int64_t millis) { return DuckTimestamp{millis * 1000}; }
  QDateTime toUtc() const;
  QDateTime toLocal() const;
  int64_t millis() const;
};

// One cell as it comes back from (or goes into) the analytical database.
using DuckValue = std::variant<std::monostate, bool, int64_t, double, QString, DuckTimestamp>;

inline bool isNull(const DuckValue& v) { return std::holds_alternative<std::monostate>(v); }

// Numeric reads accept integers and reals alike; text is parsed; anything else is empty.
std::optional<int64_t> toInt(const DuckValue& v);       // reals truncated toward zero
std::optional<double> toDouble(const DuckValue& v);
std::optional<QString> toText(const DuckValue& v);
std::optional<DuckTimestamp> toTimestamp(const DuckValue& v);

// A double that is not finite becomes NULL, so it never reaches a typed column as garbage.
inline DuckValue finiteOrNull(double d) {
  if (!std::isfinite(d)) return std::monostate{};
  return d;
}

using DuckRow = std::vector<DuckValue>;

// A fully fetched result set.
struct DuckResult {
  std::vector<QString> columns;
  std::vector<DuckRow> rows;

  bool empty() const { return rows.empty(); }
  std::size_t size() const { return rows.size(); }
};

// A statement or connection failure inside the analytical layer.
class DuckDBError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An operation called while the service is in the wrong state ("Database not initialized", ...).
class DuckDBStateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace vadavuv::duck
