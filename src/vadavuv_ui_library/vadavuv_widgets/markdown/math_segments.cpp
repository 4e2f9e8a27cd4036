#include "vadavuv_ui_library/vadavuv_widgets/markdown/math_segments.h"

#include <QRegularExpression>

namespace vadavuv::ui {
namespace {

void appendText(std::vector<MathSegment>& out, const QString& text) {
  if (text.isEmpty()) return;
  if (!out.empty() && out.back().kind == MathSegment::Kind::text) {
    out.back().text += text;
    out.back().source += text;
    return;
  }
  out.push_back({MathSegment::Kind::text, text, text});
}

// Backticks between the start of the line holding `at` and `at`: an odd count puts `at` inside an
// inline code span.
bool insideCodeSpan(const QString& text, qsizetype at) {
  const qsizetype lineStart = text.lastIndexOf('\n', at - 1) + 1;
  qsizetype ticks = 0;
  for (qsizetype i = lineStart; i < at; ++i) ticks += text[i] == '`';
  return ticks % 2 == 1;
}

// Single dollars: a "$" not followed by "$", the shortest run without a line break or "$", and a
// "$" not followed by "$". There is no escape.
void splitInline(std::vector<MathSegment>& out, const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("\\$(?!\\$)([^\\n$]+?)\\$(?!\\$)"));
  qsizetype position = 0;
  for (auto it = pattern.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    if (insideCodeSpan(text, match.capturedStart())) continue;
    appendText(out, text.mid(position, match.capturedStart() - position));
    const QString formula = match.captured(1).trimmed();
    if (formula.isEmpty()) {
      appendText(out, match.captured(0));
    } else {
      out.push_back({MathSegment::Kind::inlineMath, formula, match.captured(0)});
    }
    position = match.capturedEnd();
  }
  appendText(out, text.mid(position));
}

// Display math between "$$" pairs, across lines; a pair holding only blanks stays text, dollars
// and all.
void splitDisplay(std::vector<MathSegment>& out, const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("\\$\\$([\\s\\S]*?)\\$\\$"));
  qsizetype position = 0;
  qsizetype from = 0;
  while (from < text.size()) {
    const auto match = pattern.match(text, from);
    if (!match.hasMatch()) break;
    // "$$" inside a code span (a shell's process id) opens nothing.
    if (insideCodeSpan(text, match.capturedStart())) {
      from = match.capturedStart() + 2;
      continue;
    }
    splitInline(out, text.mid(position, match.capturedStart() - position));
    const QString formula = match.captured(1).trimmed();
    if (formula.isEmpty()) {
      appendText(out, match.captured(0));
    } else {
      out.push_back({MathSegment::Kind::displayMath, formula, match.captured(0)});
    }
    position = from = match.capturedEnd();
  }
  splitInline(out, text.mid(position));
}

// A fence line: up to three spaces, then three or more backticks or tildes.
bool fenceAt(const QString& text, qsizetype lineStart, QChar* mark, qsizetype* length) {
  qsizetype i = lineStart;
  while (i < text.size() && i - lineStart < 3 && text[i] == ' ') ++i;
  if (i >= text.size() || (text[i] != '`' && text[i] != '~')) return false;
  const QChar c = text[i];
  qsizetype run = 0;
  while (i + run < text.size() && text[i + run] == c) ++run;
  if (run < 3) return false;
  *mark = c;
  *length = run;
  return true;
}

}  // namespace

std::vector<MathSegment> splitMathSegments(const QString& text) {
  std::vector<MathSegment> out;
  // Fenced code is shown as written: its dollars never open a formula.
  qsizetype position = 0;
  qsizetype line = 0;
  while (line < text.size()) {
    QChar mark;
    qsizetype length = 0;
    qsizetype next = text.indexOf('\n', line);
    next = next < 0 ? text.size() : next + 1;
    if (!fenceAt(text, line, &mark, &length)) {
      line = next;
      continue;
    }
    splitDisplay(out, text.mid(position, line - position));
    // To the closing fence (as long or longer, nothing after it) or the end of the text.
    qsizetype end = text.size();
    for (qsizetype l = next; l < text.size();) {
      qsizetype after = text.indexOf('\n', l);
      after = after < 0 ? text.size() : after + 1;
      QChar closeMark;
      qsizetype closeLength = 0;
      if (fenceAt(text, l, &closeMark, &closeLength) && closeMark == mark && closeLength >= length &&
          text.mid(l, after - l).trimmed().size() == closeLength) {
        end = after;
        break;
      }
      l = after;
    }
    appendText(out, text.mid(line, end - line));
    position = line = end;
  }
  splitDisplay(out, text.mid(position));
  return out;
}

}  // namespace vadavuv::ui
