#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vadavuv::fit {

bool isValidUtf8(std::string_view bytes);
// The bytes with every malformed sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);
// The longest prefix of valid UTF-8 text of at most maxBytes bytes that ends on a character
// boundary.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace vadavuv::fit
