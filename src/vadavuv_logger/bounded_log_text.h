#pragma once

#include <QString>

namespace vadavuv {

// A text cut to `maxChars` with a note of how much was left out. Log lines take texts from peers
// (an answer's message, a file's contents), so the loggers bound each part of a line.
QString boundedLogText(const QString& text, qsizetype maxChars = 4096);

inline constexpr qsizetype kMaxLoggedStackTraceChars = 16384;

}  // namespace vadavuv
