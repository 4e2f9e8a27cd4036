#pragma once

#include <QString>

#include "utils/json.h"

namespace vadavuv {

// The longest text from a peer (an error message in an answer) that is kept, shown or logged.
inline constexpr qsizetype kMaxPeerTextChars = 2048;

// `text` cut to `maxChars` characters, marked with "…" when it was longer. A peer decides how long
// its messages are; a window or a log line does not take them whole.
QString boundedPeerText(const QString& text, qsizetype maxChars = kMaxPeerTextChars);

// A short view of a document for a log line: its top-level members with plain values (texts cut),
// nested ones as "{…}" and "[…]" with their sizes, at most `maxChars` in all. A failed document
// is never logged whole.
QString jsonExcerpt(const Json& value, qsizetype maxChars = 1024);

}  // namespace vadavuv
