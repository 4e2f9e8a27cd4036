/*
 * Screens Lua code before a run and turns failures into structured errors for output as JSON or
 * text. validateCode returns a message, and parseValidationError sorts such messages by their
 * wording ("Import", "Type", "not allowed"), so the texts on both sides have to change together.
 * Errors of a run go through parseException, which reads the line from a "main:<line>:" mark and
 * cuts the snippet around it. Errors of tools called by the code go through parseToolError.
 */
#include "features/assistant_tools/code_run_errors.h"

#include <QRegularExpression>
#include <QStringList>

namespace vadavuv::assistant_tools {

QString enumName(ExecutionErrorType type) {
  switch (type) {
    case ExecutionErrorType::compileError: return QStringLiteral("compileError");
    case ExecutionErrorType::runtimeError: return QStringLiteral("runtimeError");
    case ExecutionErrorType::securityError: return QStringLiteral("securityError");
    case ExecutionErrorType::validationError: return QStringLiteral("validationError");
    case ExecutionErrorType::toolError: return QStringLiteral("toolError");
  }
  return QString();
}

// An unset field leaves its key out altogether instead of writing null.
Json StructuredError::toJson() const {
  Json out{{"type", enumName(type).toStdString()}, {"message", message.toStdString()}};
  if (line) out["line"] = *line;
  if (column) out["column"] = *column;
  if (codeSnippet) out["code_snippet"] = codeSnippet->toStdString();
  if (fixSuggestion) out["fix_suggestion"] = fixSuggestion->toStdString();
  if (toolName) out["tool_name"] = toolName->toStdString();
  if (metadata) out["metadata"] = *metadata;
  return out;
}

QString StructuredError::toString() const {
  QStringList parts{message};
  if (line) parts << QStringLiteral("Line %1").arg(*line) + (column ? QStringLiteral(", column %1").arg(*column) : QString());
  if (codeSnippet) parts << QStringLiteral("```\n") + *codeSnippet + QStringLiteral("\n```");
  if (fixSuggestion) parts << QStringLiteral("Suggestion: ") + *fixSuggestion;
  return parts.join(QLatin1Char('\n'));
}

namespace ErrorParser {

QString snippet(const QString& code, int line) {
  const QStringList lines = code.split(QLatin1Char('\n'));
  QStringList shown;
  for (int n = std::max(1, line - 2); n <= std::min<int>(static_cast<int>(lines.size()), line + 2); ++n)
    shown << QStringLiteral("%1 %2: %3").arg(n == line ? QStringLiteral(">>>") : QStringLiteral("   ")).arg(n).arg(lines[n - 1]);
  return shown.join(QLatin1Char('\n'));
}

namespace {

// "main:<line>: <message>" at the start of the text.
const QRegularExpression& located() {
  static const QRegularExpression re(QStringLiteral("^main:(\\d+): ?"));
  return re;
}

QString cleaned(QString message) {
  static const QRegularExpression exception(QStringLiteral("^Exception:\\s*"));
  // This prefix has to go first, since the location is only matched at the start of the text:
  // "Exception: main:3: x is nil" becomes "main:3: x is nil" and then "x is nil".
  message.remove(exception);
  message.remove(located());
  return message.trimmed();
}

std::optional<QString> compileSuggestion(const QString& message) {
  const QString lower = message.toLower();
  if (lower.contains(QLatin1String("unexpected symbol")))
    return QStringLiteral("%1 could not read this line. Check the brackets, quotes and \"end\" keywords around it.").arg(QString::fromLatin1(kInterpreterName));
  if (lower.contains(QLatin1String("'end' expected")))
    return QStringLiteral("Every function, if, for and while block needs its own \"end\".");
  if (lower.contains(QLatin1String("'=' expected")))
    return QStringLiteral("%1 has no typed declarations; write \"local name = value\".").arg(QString::fromLatin1(kInterpreterName));
  return std::nullopt;
}

}  // namespace

StructuredError parseException(const QString& error, const QString& traceback, const QString& code, bool compileError) {
  StructuredError e;
  // A refusal raised while the code runs is reported as a validation or security error, without
  // line, snippet or stack trace. Compile errors skip this test, whatever words they contain.
  if (!compileError && (error.contains(QLatin1String("not allowed")) || error.contains(QLatin1String("not supported"))))
    return parseValidationError(error);
  const QStringList codeLines = code.split(QLatin1Char('\n'));
  if (compileError) {
    e.type = ExecutionErrorType::compileError;
    if (const auto m = located().match(error); m.hasMatch()) e.line = m.captured(1).toInt();
    e.message = cleaned(error);
    e.fixSuggestion = compileSuggestion(error);
  } else {
    e.type = ExecutionErrorType::runtimeError;
    // Not anchored, unlike located(), because a runtime message can carry its location further in.
    // The message's own location wins; the traceback is searched only when the message has none,
    // and its first mark is used.
    static const QRegularExpression inMain(QStringLiteral("main:(\\d+):"));
    if (const auto m = inMain.match(error); m.hasMatch()) e.line = m.captured(1).toInt();
    else if (const auto t = inMain.match(traceback); t.hasMatch()) e.line = t.captured(1).toInt();
    e.message = cleaned(error);
    // Only the first ten lines of the traceback are kept, which bounds the size of the metadata.
    if (!traceback.isEmpty())
      e.metadata = Json{{"stack_trace", traceback.split(QLatin1Char('\n')).mid(0, 10).join(QLatin1Char('\n')).toStdString()}};
  }
  if (e.line) e.codeSnippet = snippet(code, *e.line);
  (void)codeLines;
  return e;
}

StructuredError parseValidationError(const QString& message) {
  StructuredError e;
  e.message = message;
  e.type = ExecutionErrorType::validationError;
  // The first matching branch decides and case matters. `Type "os." is not allowed in sandboxed
  // code execution` stops at the second branch; the last one is left for messages with neither
  // "Import" nor "Type".
  if (message.contains(QLatin1String("Import")) && message.contains(QLatin1String("not allowed"))) {
    e.type = ExecutionErrorType::securityError;
    e.fixSuggestion = QStringLiteral("Remove the blocked import and use allowed alternatives.");
  } else if (message.contains(QLatin1String("Type")) && message.contains(QLatin1String("not allowed"))) {
    e.type = ExecutionErrorType::securityError;
    e.fixSuggestion = QStringLiteral("This type/class is blocked for security. Use allowed alternatives.");
  } else if (message.contains(QLatin1String("Local function"))) {
    e.fixSuggestion = QStringLiteral("Move the function to the top level, outside of main().");
  } else if (message.contains(QLatin1String("not allowed in sandboxed"))) {
    e.type = ExecutionErrorType::securityError;
    e.fixSuggestion = QStringLiteral("This type/class is blocked for security. Use allowed alternatives.");
  }
  return e;
}

StructuredError parseToolError(const QString& toolName, const QString& errorText, const std::optional<Json>& metadata) {
  StructuredError e;
  e.type = ExecutionErrorType::toolError;
  e.message = errorText;
  e.toolName = toolName;
  e.metadata = metadata;
  // Tested in order, so "invalid id: not found" gets the hint about the resource, not the one
  // about parameters.
  if (errorText.contains(QLatin1String("not found")) || errorText.contains(QLatin1String("does not exist")))
    e.fixSuggestion = QStringLiteral("Check that the resource exists and you have access to it.");
  else if (errorText.contains(QLatin1String("invalid")) || errorText.contains(QLatin1String("required")))
    e.fixSuggestion = QStringLiteral("Check the tool parameters against the schema.");
  else
    e.fixSuggestion = QStringLiteral("Review the tool documentation and parameters.");
  return e;
}

}  // namespace ErrorParser

namespace CodeValidation {

namespace {

// Where a Lua long bracket ("[[", "[==[") opening at `at` ends, past its closing bracket; -1 when
// none opens there; the text's end when it never closes.
qsizetype longBracketEnd(const QString& code, qsizetype at) {
  if (at >= code.size() || code[at] != u'[') return -1;
  qsizetype p = at + 1;
  while (p < code.size() && code[p] == u'=') ++p;
  if (p >= code.size() || code[p] != u'[') return -1;
  // The closing bracket needs as many equals signs as the opening one: for "[==[" at 0, p stops at
  // 3, and 3 - 0 - 1 = 2 signs give "]==]".
  const QString close = u']' + QString(p - at - 1, u'=') + u']';
  const qsizetype end = code.indexOf(close, p + 1);
  return end < 0 ? code.size() : end + close.size();
}

// A string literal opening at `at`: its text and where it ends; none when no string opens there.
std::optional<std::pair<QString, qsizetype>> stringAt(const QString& code, qsizetype at) {
  if (at >= code.size()) return std::nullopt;
  const QChar quote = code[at];
  if (quote == u'"' || quote == u'\'') {
    QString text;
    qsizetype p = at + 1;
    // A quoted string also ends at a line break, so an unclosed quote does not swallow the lines
    // after it.
    for (; p < code.size() && code[p] != quote && code[p] != u'\n'; ++p) {
      // Steps over the backslash and takes the next character as it is, so an escaped quote does
      // not end the string.
      if (code[p] == u'\\' && p + 1 < code.size()) ++p;
      text += code[p];
    }
    return std::make_pair(text, std::min(p + 1, code.size()));
  }
  if (const qsizetype end = longBracketEnd(code, at); end >= 0) {
    qsizetype open = at + 1;
    while (code[open] == u'=') ++open;
    const qsizetype levels = open - at - 1;
    // Cuts both brackets off: for "[=[ab]=]" at 0, end is 8, open is 2 and levels is 1, so 8 - 3 -
    // 3 = 2 characters from index 3 give "ab". The lower bound of 0 covers an opening bracket with
    // nothing after it.
    return std::make_pair(code.mid(open + 1, std::max<qsizetype>(0, end - (open + 1) - (levels + 2))), end);
  }
  return std::nullopt;
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// What require, once reached, is called with: the module's name when it is a plain string,
// else "require" itself.
QString calledModule(const QString& code, qsizetype p) {
  while (p < code.size() && code[p].isSpace()) ++p;
  // Lua allows a call with one string literal to leave out the parentheses, so `require "x"` and
  // `require("x")` are both read.
  if (p < code.size() && code[p] == u'(') {
    ++p;
    while (p < code.size() && code[p].isSpace()) ++p;
  }
  const auto name = stringAt(code, p);
  // The name only fills the message; validateCode refuses the code whichever of the two is
  // returned.
  return name && !name->first.trimmed().isEmpty() ? name->first.trimmed() : QStringLiteral("require");
}

// Where a string naming require as a key ends: `t["require"]` (through _G or any table) and
// `rawget(t, "require")` reach the function as its name does; -1 for any other string.
qsizetype requireKeyEnd(const QString& code, qsizetype at, qsizetype end, const QString& text) {
  if (text.trimmed() != QLatin1String("require")) return -1;
  qsizetype before = at - 1;
  while (before >= 0 && code[before].isSpace()) --before;
  if (before < 0) return -1;
  qsizetype after = end;
  while (after < code.size() && code[after].isSpace()) ++after;
  if (code[before] == u'[' && after < code.size() && code[after] == u']') {
    // A key being set (`{["require"] = 1}`, `_G["require"] = nil`) reaches nothing.
    qsizetype next = after + 1;
    while (next < code.size() && code[next].isSpace()) ++next;
    // A single equals sign is an assignment, while `==` compares and so reads the key.
    const bool assigned = next < code.size() && code[next] == u'=' && !(next + 1 < code.size() && code[next + 1] == u'=');
    return assigned ? -1 : after + 1;
  }
  if (code[before] == u',' && after < code.size() && code[after] == u')') {
    // The second argument of rawget.
    qsizetype open = code.lastIndexOf(u'(', before);
    // With no opening parenthesis found, open is -1 and name falls below 0, which fails the length
    // test that follows.
    qsizetype name = open - 1;
    while (name >= 0 && code[name].isSpace()) --name;
    // name is the index of the last letter, so the six letters start at name - 5. The character
    // before them must not belong to a name, or "myrawget" would match.
    if (name >= 5 && QStringView(code).mid(name - 5, 6) == u"rawget" && (name < 6 || !isNameChar(code[name - 6]))) {
      return after + 1;
    }
  }
  return -1;
}

// The module the code loads with require, read as Lua reads it: comments and strings that only
// hold the word load nothing. "require" itself when what it loads is not a plain string.
std::optional<QString> requiredModule(const QString& code) {
  for (qsizetype i = 0; i < code.size();) {
    if (code[i] == u'-' && i + 1 < code.size() && code[i + 1] == u'-') {
      // A comment opening with a long bracket runs to the matching close, over several lines if
      // need be; any other comment ends with its line.
      const qsizetype end = longBracketEnd(code, i + 2);
      if (end >= 0) {
        i = end;
      } else {
        const qsizetype line = code.indexOf(u'\n', i);
        i = line < 0 ? code.size() : line + 1;
      }
      continue;
    }
    // Strings are taken whole before names are looked at, so a word inside one is not read as code
    // unless it serves as a key.
    if (const auto literal = stringAt(code, i)) {
      if (const qsizetype key = requireKeyEnd(code, i, literal->second, literal->first); key >= 0) return calledModule(code, key);
      i = literal->second;
      continue;
    }
    if (!isNameChar(code[i])) {
      ++i;
      continue;
    }
    // Reads the name to its end before comparing, so "required" and "my_require" do not match.
    qsizetype end = i;
    while (end < code.size() && isNameChar(code[end])) ++end;
    if (QStringView(code).mid(i, end - i) == u"require") return calledModule(code, end);
    i = end;
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> validateCode(const QString& code) {
  if (const auto name = requiredModule(code)) {
    return QStringLiteral("Import \"%1\" is not allowed in sandboxed code execution").arg(*name);
  }
  for (const char* blocked : {"io.", "os.", "package.", "debug.", "load(", "dofile("}) {
    const QString b = QString::fromLatin1(blocked);
    // The lookbehind demands that no name character comes before: "photos.x" does not match "os.",
    // while "_G.os.x" does. Escaping is needed because "." and "(" have a meaning of their own in
    // a pattern.
    const QRegularExpression re(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(b));
    if (re.match(code).hasMatch()) return QStringLiteral("Type \"%1\" is not allowed in sandboxed code execution").arg(b);
  }
  return std::nullopt;
}

// The hint is added after the original text, and any other error is returned unchanged.
QString enhanceCompileError(const QString& text) {
  if (text.contains(QLatin1String("unexpected symbol")))
    return text + QStringLiteral("\n\nHint: %1 could not read this construct. Try simplifying your code; write plain Lua.").arg(QString::fromLatin1(kInterpreterName));
  return text;
}

}  // namespace CodeValidation

}  // namespace vadavuv::assistant_tools
