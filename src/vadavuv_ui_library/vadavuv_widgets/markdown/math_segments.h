#pragma once

#include <QString>

#include <vector>

namespace vadavuv::ui {

// A piece of assistant text: prose (markdown), or a formula without its delimiters.
struct MathSegment {
  enum class Kind { text, inlineMath, displayMath };
  Kind kind = Kind::text;
  QString text;
  // The formula as written, delimiters included (shown when it cannot be typeset).
  QString source;
  bool operator==(const MathSegment&) const = default;
};

// Splits on $...$, $$...$$, \(...\) and \[...\]. Code spans and fenced code keep their dollars; an
// escaped \$ is a dollar sign; "$5 and $10" is prose (an inline formula neither starts nor ends
// with a blank, and its closing dollar is not followed by a digit); an unclosed opener is prose.
std::vector<MathSegment> splitMathSegments(const QString& text);

}  // namespace vadavuv::ui
