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
    static const QRegularExpression inMain(QStringLiteral("main:(\\d+):"));
    if (const auto m = inMain.match(error); m.hasMatch()) e.line = m.captured(1).toInt();
    else if (const auto t = inMain.match(traceback); t.hasMatch()) e.line = t.captured(1).toInt();
    e.message = cleaned(error);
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

std::optional<QString> validateCode(const QString& code) {
  static const QRegularExpression require(QStringLiteral("(?<![A-Za-z0-9_])require(?![A-Za-z0-9_])(?:\\s*\\(?\\s*[\"']([^\"']*)[\"'])?"));
  if (const auto m = require.match(code); m.hasMatch()) {
    const QString name = m.captured(1).isEmpty() ? QStringLiteral("require") : m.captured(1);
    return QStringLiteral("Import \"%1\" is not allowed in sandboxed code execution").arg(name);
  }
  for (const char* blocked : {"io.", "os.", "package.", "debug.", "load(", "dofile("}) {
    const QString b = QString::fromLatin1(blocked);
    const QRegularExpression re(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(b));
    if (re.match(code).hasMatch()) return QStringLiteral("Type \"%1\" is not allowed in sandboxed code execution").arg(b);
  }
  return std::nullopt;
}

QString enhanceCompileError(const QString& text) {
  if (text.contains(QLatin1String("unexpected symbol")))
    return text + QStringLiteral("\n\nHint: %1 could not read this construct. Try simplifying your code; write plain Lua.").arg(QString::fromLatin1(kInterpreterName));
  return text;
}

}  // namespace CodeValidation

}  // namespace vadavuv::assistant_tools
