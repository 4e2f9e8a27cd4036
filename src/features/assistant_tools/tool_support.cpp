/*
 * Tool arguments are read from JSON here, and the errors for unfit ones are worded. The optional
 * readers go through arg, which folds a missing key, an explicit null and arguments that are no
 * object into one null value, so callers have a single "not given" case. A value that is given but
 * of the wrong kind throws ToolTypeError through typeError, which names the kind found.
 */
#include "features/assistant_tools/tool_support.h"

namespace vadavuv::assistant_tools {

// what() carries the prefixed text, while message_ keeps the bare message.
ToolArgumentError::ToolArgumentError(const QString& message)
    : std::runtime_error((QStringLiteral("Invalid argument(s): ") + message).toStdString()), message_(message) {}

ToolException::ToolException(const QString& message)
    : std::runtime_error((QStringLiteral("Exception: ") + message).toStdString()) {}

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

QString textForm(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return QStringLiteral("null");
  return QString::fromStdString(value.dump());
}

QString str(const Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

std::string s(const QString& text) { return text.toStdString(); }

// The result refers into arguments or to the shared static null, so it must not outlive arguments.
const Json& arg(const Json& arguments, const char* key) {
  static const Json null;
  if (!arguments.is_object()) return null;
  const auto it = arguments.find(key);
  return it == arguments.end() ? null : *it;
}

bool present(const Json& arguments, const char* key) { return !arg(arguments, key).is_null(); }

QString kindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return QStringLiteral("Null");
    case Json::value_t::boolean: return QStringLiteral("bool");
    // The JSON library keeps signed and unsigned integers as separate kinds; both are reported as
    // "int".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QStringLiteral("int");
    case Json::value_t::number_float: return QStringLiteral("double");
    case Json::value_t::string: return QStringLiteral("String");
    case Json::value_t::array: return QStringLiteral("List");
    case Json::value_t::object: return QStringLiteral("Map");
    default: return QStringLiteral("Object");
  }
}

namespace {
// The number 5 under "orderBy", read as a text, gives: "orderBy" must be a text, got int.
[[noreturn]] void typeError(const char* key, const Json& value, const char* wanted) {
  throw ToolTypeError(QStringLiteral("\"%1\" must be %2, got %3").arg(QString::fromLatin1(key), QString::fromLatin1(wanted), kindName(value)).toStdString());
}
}  // namespace

std::optional<QString> optionalText(const Json& arguments, const char* key) {
  const Json& v = arg(arguments, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) typeError(key, v, "a text");
  return QString::fromStdString(v.get<std::string>());
}

std::optional<bool> optionalBool(const Json& arguments, const char* key) {
  const Json& v = arg(arguments, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_boolean()) typeError(key, v, "a boolean");
  return v.get<bool>();
}

// The pointer is into arguments and lives no longer than they do. An empty list still gives a
// pointer, so callers can tell it from an absent one.
const Json* optionalList(const Json& arguments, const char* key) {
  const Json& v = arg(arguments, key);
  if (v.is_null()) return nullptr;
  if (!v.is_array()) typeError(key, v, "a list");
  return &v;
}

}  // namespace vadavuv::assistant_tools
