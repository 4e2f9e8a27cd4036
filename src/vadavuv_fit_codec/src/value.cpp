/*
 * Reads one FIT value, held in a variant, as the type a caller asks for. The readers test the
 * alternatives in turn and return nullopt when none suits, so a text is never parsed into a number
 * and toText never formats one; describe is the function that prints whatever is held.
 */
#include "vadavuv_fit_codec/src/value.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace vadavuv::fit {

std::optional<double> toDouble(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* u = std::get_if<std::uint64_t>(&v)) return static_cast<double>(*u);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

std::optional<std::int64_t> toInt64(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* u = std::get_if<std::uint64_t>(&v)) {
    // Checked before the cast, which would turn larger values negative.
    if (*u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(*u);
  }
  if (const auto* d = std::get_if<double>(&v)) {
    // Refused before rounding, because llround has no defined result outside long long, whose
    // limit is about 9.22e18.
    if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return std::nullopt;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<std::int64_t>(std::llround(*d));
  }
  return std::nullopt;
}

std::optional<std::uint64_t> toUInt64(const Value& v) {
  if (const auto* u = std::get_if<std::uint64_t>(&v)) return *u;
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    if (*i < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*i);
  }
  if (const auto* d = std::get_if<double>(&v)) {
    if (!std::isfinite(*d) || *d < 0 || *d >= 1.8e19) return std::nullopt;
    return static_cast<std::uint64_t>(std::llround(*d));
  }
  return std::nullopt;
}

std::optional<std::string> toText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return std::nullopt;
}

std::string describe(const Value& v) {
  std::ostringstream out;
  std::visit(
      [&out](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out << "null";
        } else if constexpr (std::is_same_v<T, std::string>) {
          out << '"' << x << '"';
        } else {
          // Default stream precision applies, so a real 1234567.0 shows as 1.23457e+06.
          out << x;
        }
      },
      v);
  return out.str();
}

}  // namespace vadavuv::fit
