#pragma once

#include "features/training/model/map_read_error.h"
#include "features/training/model/sample_series.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

// Value encodings of the training records' map forms, and a reader that applies the reading
// rules key by key (throws ReadFailure; the fromMap functions turn it into a MapReadError).
namespace vadavuv::training::codec {

// A real that JSON cannot hold (not a number or infinite).
class JsonWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReadFailure {
  MapReadError error;
};

inline std::string key(const QString& s) { return s.toStdString(); }
inline Json str(const QString& s) { return s.toStdString(); }
inline Json millis(const DateTime& t) { return t.milliseconds(); }
inline Json secs(Duration d) { return wholeSeconds(d); }
template <class T>
Json opt(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}
Json opt(const std::optional<QString>& v);
Json zones(const ZoneDurations& m);
Json zones(const ZoneShares& m);
Json series(const IntSeries& s);
Json series(const RealSeries& s);
Json series(const PositionSeries& s);
Json position(const Position& p);
// Flattened list of {"time": decimal milliseconds text, "value": v}.
void appendFlat(Json& list, const IntSeries& s);
void appendFlat(Json& list, const RealSeries& s);
void appendFlat(Json& list, const PositionSeries& s);

// Compact JSON text; throws JsonWriteError when a real is not finite.
QString dump(const Json& map);

class Reader {
 public:
  explicit Reader(const Json& map) : map_(map) {}

  // Present and not null.
  bool has(const char* k) const;
  const Json* get(const char* k) const;  // nullptr when missing or null
  // Present at all (null included).
  bool contains(const char* k) const { return map_.contains(k); }

  QString requiredText(const char* k) const;
  QString textOrEmpty(const char* k) const;
  std::optional<QString> optionalText(const char* k) const;
  qint64 requiredInt(const char* k) const;
  std::optional<qint64> optionalInt(const char* k) const;
  qint64 intOrZero(const char* k) const;
  qint64 numberAsInt(const char* k) const;
  double requiredReal(const char* k) const;
  double realOrZero(const char* k) const;
  double numberAsReal(const char* k) const;
  std::optional<double> optionalNumberAsReal(const char* k) const;
  DateTime requiredTime(const char* k) const;
  Duration requiredSeconds(const char* k) const;
  ZoneDurations zoneDurations(const char* k) const;
  ZoneShares zoneReals(const char* k) const;
  IntSeries intSeries(const char* k) const;
  RealSeries realSeries(const char* k) const;
  PositionSeries positionSeries(const char* k) const;
  const Json& requiredList(const char* k) const;

  [[noreturn]] static void fail(const char* k, const QString& expected);

 private:
  const Json& map_;
};

// Runs a read, turning a ReadFailure into a MapReadError result.
template <class T, class F>
MapResult<T> readWith(const Json& map, F&& f) {
  if (!map.is_object()) return Failure{MapReadError{QString(), QStringLiteral("expected a map")}};
  try {
    return Success{f(Reader(map))};
  } catch (const ReadFailure& e) {
    return Failure{e.error};
  }
}

// For nested reads: unwraps a result or rethrows its failure.
template <class T>
T unwrap(MapResult<T> r) {
  if (r.isFailure()) throw ReadFailure{r.error()};
  return std::move(r.value());
}

}  // namespace vadavuv::training::codec
