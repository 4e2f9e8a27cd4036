#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "utils/json.h"
#include "utils/result.h"

namespace vadavuv {

// Every document from a file, the user or a peer is read through here: nesting and size are
// bounded before any recursive code (copying, dumping, our own walkers) sees the value.
struct JsonLimits {
  std::size_t maxDepth = 64;
  std::size_t maxBytes = 64u * 1024u * 1024u;
};

// The limits for stored documents and imports (64 levels, 64 MiB).
inline constexpr JsonLimits kDefaultJsonLimits{};

struct JsonReadError {
  enum class Kind { tooLarge, tooDeep, syntax };
  Kind kind = Kind::syntax;
  // Plain words for the user, without library internals ("nested deeper than 64 levels").
  std::string message;
  // For a syntax error: the byte (counted from 1) where reading stopped.
  std::size_t position = 0;
};

Result<Json, JsonReadError> readJson(std::string_view text, JsonLimits limits = kDefaultJsonLimits);

// The same value, limits and errors as readJson (the byte of a syntax error may differ), read
// several times faster: for the app's own large stored documents, such as conversation files.
// readJson, the library's own parser, stays the reference it is tested against.
Result<Json, JsonReadError> scanJson(std::string_view text, JsonLimits limits = kDefaultJsonLimits);

// How many of the first `size` bytes of `text` a JSON text holds as they are (ASCII but the
// controls, the quote and the backslash), looked at eight at a time.
std::size_t plainJsonRun(const char* text, std::size_t size);

// The same bound for a value built in memory (a peer's already-parsed arguments).
bool jsonDepthWithin(const Json& value, std::size_t maxDepth);

}  // namespace vadavuv
