#include "vadavuv_ui_library/vadavuv_widgets/markdown/math_segments.h"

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

}  // namespace

std::vector<MathSegment> splitMathSegments(const QString& text) {
  std::vector<MathSegment> out;
  const int n = text.size();
  int i = 0;
  QString prose;
  bool lineStart = true;
  auto flush = [&] {
    appendText(out, prose);
    prose.clear();
  };
  while (i < n) {
    const QChar c = text[i];
    // Fenced code: copied to its closing fence (or the end).
    if (lineStart && text.mid(i, 3) == QStringLiteral("```")) {
      int end = text.indexOf(QStringLiteral("\n```"), i + 3);
      if (end < 0) {
        end = n;
      } else {
        const int lineEnd = text.indexOf('\n', end + 4);
        end = lineEnd < 0 ? n : lineEnd;
      }
      prose += text.mid(i, end - i);
      i = end;
      lineStart = false;
      continue;
    }
    lineStart = c == '\n';
    if (c == '`') {
      int run = 0;
      while (i + run < n && text[i + run] == '`') ++run;
      const QString fence(run, '`');
      const int end = text.indexOf(fence, i + run);
      if (end < 0) {
        prose += fence;
        i += run;
        continue;
      }
      prose += text.mid(i, end + run - i);
      i = end + run;
      continue;
    }
    if (c == '\\' && i + 1 < n) {
      const QChar d = text[i + 1];
      if (d == '$') {
        prose += QStringLiteral("\\$");
        i += 2;
        continue;
      }
      if (d == '(' || d == '[') {
        const QString close = d == '(' ? QStringLiteral("\\)") : QStringLiteral("\\]");
        const int end = text.indexOf(close, i + 2);
        if (end > i + 2) {
          flush();
          const QString body = text.mid(i + 2, end - i - 2);
          out.push_back({d == '(' ? MathSegment::Kind::inlineMath : MathSegment::Kind::displayMath, body.trimmed(),
                         text.mid(i, end + 2 - i)});
          i = end + 2;
          continue;
        }
      }
      prose += c;
      prose += d;
      i += 2;
      continue;
    }
    if (c == '$') {
      if (i + 1 < n && text[i + 1] == '$') {
        const int end = text.indexOf(QStringLiteral("$$"), i + 2);
        if (end > i + 2) {
          flush();
          out.push_back({MathSegment::Kind::displayMath, text.mid(i + 2, end - i - 2).trimmed(), text.mid(i, end + 2 - i)});
          i = end + 2;
          continue;
        }
        prose += QStringLiteral("$$");
        i += 2;
        continue;
      }
      // Inline: the closing dollar on the same paragraph, no blank inside the delimiters.
      int end = -1;
      if (i + 1 < n && !text[i + 1].isSpace()) {
        for (int j = i + 1; j < n; ++j) {
          if (text[j] == '\\') {
            ++j;
            continue;
          }
          if (text[j] == '\n' && j + 1 < n && text[j + 1] == '\n') break;
          if (text[j] == '$') {
            if (!text[j - 1].isSpace() && !(j + 1 < n && text[j + 1].isDigit())) end = j;
            break;
          }
        }
      }
      if (end > i + 1) {
        flush();
        out.push_back({MathSegment::Kind::inlineMath, text.mid(i + 1, end - i - 1), text.mid(i, end + 1 - i)});
        i = end + 1;
        continue;
      }
      prose += c;
      ++i;
      continue;
    }
    prose += c;
    ++i;
  }
  flush();
  return out;
}

}  // namespace vadavuv::ui
