/*
 * Converts the values of training records to JSON and reads them back under strict type rules. The
 * writers turn series and zone maps into JSON objects, and dump makes the final text after
 * checking the numbers. On the way back, each Reader method looks its key up through get and
 * reports a mismatch through fail, which throws, so the first bad value ends the whole read.
 * Integers and reals are kept apart in both directions: a field read as a real must have been
 * written as one.
 */
#include "features/training/model/map_codec.h"

#include <charconv>
#include <cmath>

namespace vadavuv::training::codec {

namespace {

// Sample times are held in microseconds but keyed in milliseconds, and the division drops the
// remainder: 1500999 becomes "1500".
std::string msKey(qint64 us) { return std::to_string(us / 1000); }

// The whole text must be a number that fits: "12x" stops before the end and is refused, and so are
// a leading space, a plus sign and an overflowing value.
bool parseMillis(const std::string& s, qint64& out) {
  if (s.empty()) return false;
  auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Walks nested lists and maps too, because the JSON library would write a NaN or infinity as null
// without raising an error.
void checkFinite(const Json& j) {
  if (j.is_number_float()) {
    if (!std::isfinite(j.get<double>())) throw JsonWriteError("Converting object to an encodable object failed: non-finite number");
  } else if (j.is_structured()) {
    for (const auto& v : j) checkFinite(v);
  }
}

// Names the type found, for error messages. Callers have already ruled out null through get.
QString kindOf(const Json& j) {
  if (j.is_string()) return QStringLiteral("text");
  if (j.is_number_integer()) return QStringLiteral("integer");
  if (j.is_number_float()) return QStringLiteral("real");
  if (j.is_boolean()) return QStringLiteral("truth value");
  if (j.is_array()) return QStringLiteral("list");
  if (j.is_object()) return QStringLiteral("map");
  return QStringLiteral("null");
}

}  // namespace

// Text needs its own overload, since a QString has to become a UTF-8 std::string first; overload
// resolution prefers it to the template.
Json opt(const std::optional<QString>& v) { return v ? str(*v) : Json(nullptr); }

Json zones(const ZoneDurations& m) {
  Json out = Json::object();
  for (const auto& [k, v] : m) out[key(k)] = wholeSeconds(v);
  return out;
}

// Shares stay reals even when whole: 50.0 is dumped as 50.0, which zoneReals accepts, while a bare
// 50 would be refused.
Json zones(const ZoneShares& m) {
  Json out = Json::object();
  for (const auto& [k, v] : m) out[key(k)] = v;
  return out;
}

Json position(const Position& p) { return Json{{"lat", p.lat}, {"lng", p.lng}}; }

// Samples that fall in the same millisecond share a key, so the later one in the series replaces
// the earlier.
template <class T, class F>
static Json seriesWith(const SampleSeries<T>& s, F&& valueOf) {
  Json out = Json::object();
  for (const auto& e : s) out[msKey(e.us)] = valueOf(e.value);
  return out;
}

Json series(const IntSeries& s) { return seriesWith(s, [](qint64 v) { return Json(v); }); }
Json series(const RealSeries& s) { return seriesWith(s, [](double v) { return Json(v); }); }
Json series(const PositionSeries& s) { return seriesWith(s, [](const Position& p) { return position(p); }); }

// Unlike the keyed form, a list has room for equal times, so samples within one millisecond each
// keep an entry. It appends, leaving earlier entries in place.
template <class T, class F>
static void flatWith(Json& list, const SampleSeries<T>& s, F&& valueOf) {
  for (const auto& e : s) list.push_back(Json{{"time", msKey(e.us)}, {"value", valueOf(e.value)}});
}

void appendFlat(Json& list, const IntSeries& s) { flatWith(list, s, [](qint64 v) { return Json(v); }); }
void appendFlat(Json& list, const RealSeries& s) { flatWith(list, s, [](double v) { return Json(v); }); }
void appendFlat(Json& list, const PositionSeries& s) { flatWith(list, s, [](const Position& p) { return position(p); }); }

QString dump(const Json& map) {
  checkFinite(map);
  return QString::fromStdString(map.dump());
}

// ---- Reader ----

void Reader::fail(const char* k, const QString& expected) {
  // Never returns, which is why callers can dereference a pointer or optional straight after the
  // check that calls it.
  throw ReadFailure{MapReadError{QString::fromLatin1(k), QStringLiteral("\"%1\": expected %2").arg(QString::fromLatin1(k), expected)}};
}

// Treats a null like a missing key, so optional reads need a single test. The pointer leads into
// the caller's map, which must outlive it.
const Json* Reader::get(const char* k) const {
  auto it = map_.find(k);
  if (it == map_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool Reader::has(const char* k) const { return get(k) != nullptr; }

QString Reader::requiredText(const char* k) const {
  const Json* v = get(k);
  if (!v || !v->is_string()) fail(k, QStringLiteral("a text"));
  return QString::fromStdString(v->get<std::string>());
}

// Only absence gives the empty text; a value of another type still fails.
QString Reader::textOrEmpty(const char* k) const { return optionalText(k).value_or(QString()); }

std::optional<QString> Reader::optionalText(const char* k) const {
  const Json* v = get(k);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(k, QStringLiteral("a text, not a %1").arg(kindOf(*v)));
  return QString::fromStdString(v->get<std::string>());
}

// Accepts JSON integers only: 5 passes, 5.0 does not.
qint64 Reader::requiredInt(const char* k) const {
  const Json* v = get(k);
  if (!v || !v->is_number_integer()) fail(k, QStringLiteral("an integer"));
  return v->get<qint64>();
}

std::optional<qint64> Reader::optionalInt(const char* k) const {
  const Json* v = get(k);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) fail(k, QStringLiteral("an integer, not a %1").arg(kindOf(*v)));
  return v->get<qint64>();
}

qint64 Reader::intOrZero(const char* k) const { return optionalInt(k).value_or(0); }

// For fields that may hold either kind of number. Reals are cut toward zero, so 2.9 gives 2 and
// -2.9 gives -2.
qint64 Reader::numberAsInt(const char* k) const {
  const Json* v = get(k);
  if (!v) return 0;
  if (v->is_number_integer()) return v->get<qint64>();
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // Casting a real beyond the qint64 range is undefined behaviour; the bound sits just below the
    // limit of about 9.223e18.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) fail(k, QStringLiteral("a finite number"));
    return static_cast<qint64>(std::trunc(d));
  }
  fail(k, QStringLiteral("a number, not a %1").arg(kindOf(*v)));
}

double Reader::requiredReal(const char* k) const {
  const Json* v = get(k);
  if (!v || !v->is_number_float()) fail(k, QStringLiteral("a real"));
  return v->get<double>();
}

// Stricter than numberAsReal: an integer 5 fails here and reads as 5.0 there.
double Reader::realOrZero(const char* k) const {
  const Json* v = get(k);
  if (!v) return 0.0;
  if (!v->is_number_float()) fail(k, QStringLiteral("a real, not a %1").arg(kindOf(*v)));
  return v->get<double>();
}

double Reader::numberAsReal(const char* k) const { return optionalNumberAsReal(k).value_or(0.0); }

std::optional<double> Reader::optionalNumberAsReal(const char* k) const {
  const Json* v = get(k);
  if (!v) return std::nullopt;
  if (!v->is_number()) fail(k, QStringLiteral("a number, not a %1").arg(kindOf(*v)));
  return v->get<double>();
}

DateTime Reader::requiredTime(const char* k) const {
  const Json* v = get(k);
  if (!v || !v->is_number_integer()) fail(k, QStringLiteral("an integer of milliseconds"));
  // An integer can still lie outside what DateTime holds, so the conversion may come back empty
  // and is reported like a wrong type.
  auto t = DateTime::tryFromMilliseconds(v->get<qint64>(), true);
  if (!t) fail(k, QStringLiteral("milliseconds within the range of date-times"));
  return *t;
}

Duration Reader::requiredSeconds(const char* k) const {
  const Json* v = get(k);
  if (!v || !v->is_number_integer()) fail(k, QStringLiteral("an integer of seconds"));
  const qint64 s = v->get<qint64>();
  // Counted in microseconds, 9,000,000,000,000 s is 9.0e18, which still fits a signed 64-bit
  // integer.
  if (s > 9'000'000'000'000LL || s < -9'000'000'000'000LL) fail(k, QStringLiteral("seconds within range"));
  return seconds(s);
}

// Absent and null both give an empty map. An error names the outer key, not the zone at fault.
ZoneDurations Reader::zoneDurations(const char* k) const {
  ZoneDurations out;
  const Json* v = get(k);
  if (!v) return out;
  if (!v->is_object()) fail(k, QStringLiteral("a map of zone names to seconds"));
  for (auto it = v->begin(); it != v->end(); ++it) {
    if (!it->is_number_integer()) fail(k, QStringLiteral("integer seconds per zone"));
    out.set(QString::fromStdString(it.key()), seconds(it->get<qint64>()));
  }
  return out;
}

ZoneShares Reader::zoneReals(const char* k) const {
  ZoneShares out;
  const Json* v = get(k);
  if (!v) return out;
  if (!v->is_object()) fail(k, QStringLiteral("a map of zone names to reals"));
  for (auto it = v->begin(); it != v->end(); ++it) {
    if (!it->is_number_float()) fail(k, QStringLiteral("a real per zone"));
    out.set(QString::fromStdString(it.key()), it->get<double>());
  }
  return out;
}

// Shared loop of the three series readers; valueOf checks and converts one value. A single bad key
// or value rejects the whole series, while an absent one reads as empty.
template <class T, class F>
static SampleSeries<T> readSeries(const Reader& r, const Json* v, const char* k, F&& valueOf) {
  SampleSeries<T> out;
  if (!v) return out;
  if (!v->is_object()) Reader::fail(k, QStringLiteral("a map of sample times to values"));
  for (auto it = v->begin(); it != v->end(); ++it) {
    qint64 ms = 0;
    if (!parseMillis(it.key(), ms)) Reader::fail(k, QStringLiteral("decimal milliseconds as sample keys"));
    auto t = DateTime::tryFromMilliseconds(ms, true);
    if (!t) Reader::fail(k, QStringLiteral("sample times within the range of date-times"));
    out.insert(*t, valueOf(*it));
  }
  (void)r;
  return out;
}

IntSeries Reader::intSeries(const char* k) const {
  return readSeries<qint64>(*this, get(k), k, [k](const Json& j) {
    if (!j.is_number_integer()) fail(k, QStringLiteral("integer sample values"));
    return j.get<qint64>();
  });
}

RealSeries Reader::realSeries(const char* k) const {
  return readSeries<double>(*this, get(k), k, [k](const Json& j) {
    if (!j.is_number_float()) fail(k, QStringLiteral("real sample values"));
    return j.get<double>();
  });
}

PositionSeries Reader::positionSeries(const char* k) const {
  return readSeries<Position>(*this, get(k), k, [k](const Json& j) {
    if (!j.is_object()) fail(k, QStringLiteral("{\"lat\", \"lng\"} maps"));
    auto lat = j.find("lat");
    auto lng = j.find("lng");
    // Both coordinates must be present and real, so {"lat": 52, "lng": 4.5} is refused because 52
    // is an integer.
    if (lat == j.end() || lng == j.end() || !lat->is_number_float() || !lng->is_number_float())
      fail(k, QStringLiteral("real \"lat\" and \"lng\""));
    return Position{lat->get<double>(), lng->get<double>()};
  });
}

// Checks every element up front, so callers can read each one as a map. An empty list passes, and
// the reference is valid only while the source map lives.
const Json& Reader::requiredList(const char* k) const {
  const Json* v = get(k);
  if (!v || !v->is_array()) fail(k, QStringLiteral("a list"));
  for (const auto& e : *v)
    if (!e.is_object()) fail(k, QStringLiteral("a list of maps"));
  return *v;
}

}  // namespace vadavuv::training::codec
