/*
 * Checks, repairs and shortens UTF-8 text. The public functions share one loop shape:
 * sequenceLength judges the bytes at the current position and the loop advances by its answer,
 * treating 0 as a malformed byte to stop at or step over.
 */
#include "vadavuv_fit_codec/src/utils/utf8.h"

#include <cstdint>

namespace vadavuv::fit {

namespace {

// Length of the well-formed sequence starting at i, or 0 when it is malformed.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  // These bound the second byte only. E0 and F0 raise lo to shut out overlong forms, ED lowers hi
  // to shut out surrogates, and F4 lowers it to stop at U+10FFFF.
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  const auto b1 = static_cast<std::uint8_t>(s[i + 1]);
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t k = 2; k < len; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    if (b < 0x80 || b > 0xBF) return 0;
  }
  return len;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequenceLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string sanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequenceLength(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a valid character after a bad lead byte survives: E2 41
      // becomes U+FFFD and then "A".
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string_view cutUtf8(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = sequenceLength(text, i);
    const std::size_t step = n == 0 ? 1 : n;
    // A character that would cross the limit is left out whole: "aé" with maxBytes 2 gives "a".
    if (i + step > maxBytes) break;
    i += step;
    end = i;
  }
  return text.substr(0, end);
}

}  // namespace vadavuv::fit
