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

// Splits on $$...$$ (across lines) and $...$ (within a line; the shortest run between two single
// dollars, so "$5 and $10" holds the formula "5 and"); "\(...\)" and "\[...\]" are prose, as
// markdown reads them. There is no escape. A
// dollar inside an inline code span (an odd number of backticks before it on its line) opens
// nothing, and fenced code keeps all its dollars. Blank formulas and unclosed openers are prose.
std::vector<MathSegment> splitMathSegments(const QString& text);

}  // namespace vadavuv::ui
