#pragma once

#include <QString>

#include <optional>

namespace vadavuv {

// Names that end up in URLs and file names: ASCII letters, digits, "_" and "-", not empty.
class NameValidation {
 public:
  static bool isUrlSafeName(const QString& name);
  // Throws std::invalid_argument with the message of getUrlSafeNameValidationError.
  static void validateUrlSafeName(const QString& name, const QString& label);
  // Nothing for a valid name, else `label` + " must contain only alphanumeric characters,
  // hyphens, and underscores".
  static std::optional<QString> getUrlSafeNameValidationError(const QString& name, const QString& label);
};

}  // namespace vadavuv
