#pragma once

#include "utils/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace vadavuv::assistant_tools {

// An argument the tool refuses: its text reads "Invalid argument(s): <message>".
class ToolArgumentError : public std::runtime_error {
 public:
  explicit ToolArgumentError(const QString& message);
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// A general failure: its text reads "Exception: <message>".
class ToolException : public std::runtime_error {
 public:
  explicit ToolException(const QString& message);
};

// An argument of the wrong kind.
class ToolTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

QString errorText(const std::exception& e);
// The text form of a value: a text as it is, null as "null", anything else as compact JSON.
QString textForm(const Json& value);
QString str(const Json& value);  // the text of a string value (empty otherwise)
std::string s(const QString& text);

// The value under key, or null when absent.
const Json& arg(const Json& arguments, const char* key);
bool present(const Json& arguments, const char* key);  // present and not null
// A text argument (absent or null: none); any other kind is a type error.
std::optional<QString> optionalText(const Json& arguments, const char* key);
std::optional<bool> optionalBool(const Json& arguments, const char* key);
// A list argument (absent or null: none); any other kind is a type error.
const Json* optionalList(const Json& arguments, const char* key);
QString kindName(const Json& value);

}  // namespace vadavuv::assistant_tools
