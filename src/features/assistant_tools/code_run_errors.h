#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

namespace vadavuv::assistant_tools {

inline constexpr const char* kInterpreterName = "Lua 5.4";

enum class ExecutionErrorType { compileError, runtimeError, securityError, validationError, toolError };
QString enumName(ExecutionErrorType type);

// One failure of assistant code, classified and pointed at the line of the code it sent.
struct StructuredError {
  ExecutionErrorType type = ExecutionErrorType::runtimeError;
  QString message;
  std::optional<int> line;
  std::optional<int> column;
  std::optional<QString> codeSnippet;
  std::optional<QString> fixSuggestion;
  std::optional<QString> toolName;
  std::optional<Json> metadata;

  Json toJson() const;
  QString toString() const;
};

namespace ErrorParser {
// A compile or runtime error of the snippet chunk "main" ("main:<line>: <message>"), with the
// interpreter's traceback for runtime errors.
StructuredError parseException(const QString& error, const QString& traceback, const QString& code, bool compileError);
StructuredError parseValidationError(const QString& message);
StructuredError parseToolError(const QString& toolName, const QString& errorText, const std::optional<Json>& metadata);
// Lines L-2..L+2 of the code, ">>>" marking L.
QString snippet(const QString& code, int line);
}  // namespace ErrorParser

namespace CodeValidation {
// The first thing the courtesy check refuses, or none.
std::optional<QString> validateCode(const QString& code);
QString enhanceCompileError(const QString& text);
}  // namespace CodeValidation

}  // namespace vadavuv::assistant_tools
