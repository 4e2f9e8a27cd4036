/*
 * Re-indents Lua text line by line with a small scanner rather than a full parser. For each line
 * it counts the blocks closed at the start and the balance of those opened and closed after that;
 * the first count moves the line itself to the left, and both together give the depth of the next
 * line. Long brackets are tracked across lines, and a line that starts inside one is copied
 * untouched. Unbalanced text ends in an exception, so the caller never gets a half-formatted
 * result.
 */
#include "features/custom_scripting/editor/lua_formatter.h"

#include <QStringList>

#include <stdexcept>

namespace vadavuv::custom_scripting {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The level of a long bracket opening at i ("[[", "[=[", ...), or -1.
int longBracketLevel(const QString& s, qsizetype i) {
  if (i >= s.size() || s[i] != QLatin1Char('[')) return -1;
  qsizetype j = i + 1;
  int level = 0;
  while (j < s.size() && s[j] == QLatin1Char('=')) {
    ++level;
    ++j;
  }
  // Equals signs without a second bracket, as in "[=x", open nothing.
  return j < s.size() && s[j] == QLatin1Char('[') ? level : -1;
}

}  // namespace

QString formatLuaCode(const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  QStringList out;
  int depth = 0;
  int longLevel = -1;  // inside a long string or comment of this level
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString raw = lines[n];
    // Taken before the scan, which may clear longLevel in the middle of the line; such a line must
    // still keep its own blanks.
    const bool continuesLong = longLevel >= 0;
    QString line = continuesLong ? raw : raw.trimmed();
    int opens = 0;
    int leadingCloses = 0;
    bool sawToken = false;
    qsizetype i = 0;
    while (i < line.size()) {
      if (longLevel >= 0) {
        // Only a closer with as many equals signs ends the bracket: level 1 needs "]=]", and "]]"
        // is passed over.
        const QString close = QLatin1Char(']') + QString(longLevel, QLatin1Char('=')) + QLatin1Char(']');
        const qsizetype at = line.indexOf(close, i);
        if (at < 0) {
          i = line.size();
          break;
        }
        i = at + close.size();
        longLevel = -1;
        continue;
      }
      const QChar c = line[i];
      if (c == QLatin1Char('-') && i + 1 < line.size() && line[i + 1] == QLatin1Char('-')) {
        const int level = longBracketLevel(line, i + 2);
        if (level >= 0) {
          longLevel = level;
          // Skips two dashes, two brackets and the equals signs, so "--[==[" takes 4 + 2
          // characters.
          i += 4 + level;
          continue;
        }
        break;  // a line comment
      }
      if (const int level = longBracketLevel(line, i); level >= 0) {
        longLevel = level;
        i += 2 + level;
        sawToken = true;
        continue;
      }
      if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        // A backslash skips the character after it, so an escaped quote does not end the string.
        // Without a closing quote the scan runs to the end of the line.
        qsizetype j = i + 1;
        while (j < line.size() && line[j] != c) j += line[j] == QLatin1Char('\\') ? 2 : 1;
        i = j + 1;
        sawToken = true;
        continue;
      }
      if (c == QLatin1Char('{')) {
        ++opens;
        sawToken = true;
        ++i;
        continue;
      }
      if (c == QLatin1Char('}')) {
        // A leading closing brace leaves sawToken false, so both braces of "}}" at the start move
        // the line to the left.
        if (!sawToken || opens == 0) {
          if (!sawToken) ++leadingCloses;
          else --opens;
        } else {
          --opens;
        }
        ++i;
        continue;
      }
      if (isWordChar(c) && (i == 0 || !isWordChar(line[i - 1]))) {
        qsizetype j = i;
        while (j < line.size() && isWordChar(line[j])) ++j;
        const QString word = line.mid(i, j - i);
        if (word == QLatin1String("function") || word == QLatin1String("do") || word == QLatin1String("then") ||
            word == QLatin1String("repeat")) {
          ++opens;
        } else if (word == QLatin1String("end") || word == QLatin1String("until")) {
          if (!sawToken) ++leadingCloses;
          else --opens;
        } else if (word == QLatin1String("else") || word == QLatin1String("elseif")) {
          // Closes the branch before it; "else" opens the next one, "elseif" through its "then".
          if (!sawToken) ++leadingCloses;
          else --opens;
          // An "else" at depth 1 has one leading close and one open: it is written at depth 0, and
          // the next line is at depth 1 again.
          if (word == QLatin1String("else")) ++opens;
        }
        // "while", "for" and "if" open through their "do" or "then".
        sawToken = true;
        i = j;
        continue;
      }
      if (!c.isSpace()) sawToken = true;
      ++i;
    }
    if (continuesLong) {
      out << raw;
    } else {
      const int lineDepth = depth - leadingCloses;
      if (lineDepth < 0) throw std::invalid_argument(QStringLiteral("line %1 closes a block that was never opened").arg(n + 1).toStdString());
      out << (line.isEmpty() ? QString() : QString(lineDepth * 2, QLatin1Char(' ')) + line);
    }
    // For "end end" at depth 2, leadingCloses is 1 and opens is -1: the line is written at depth 1
    // and leaves depth 0.
    depth += opens - leadingCloses;
    if (depth < 0) throw std::invalid_argument(QStringLiteral("line %1 closes a block that was never opened").arg(n + 1).toStdString());
  }
  if (longLevel >= 0) throw std::invalid_argument("a long string or comment is not closed");
  if (depth != 0) throw std::invalid_argument(QStringLiteral("%1 block(s) are not closed").arg(depth).toStdString());
  return out.join(QLatin1Char('\n'));
}

}  // namespace vadavuv::custom_scripting
