/*
 * Tests a name against one ASCII pattern and reports the outcome as a bool, an optional message or
 * an exception; the latter two build on the first, so the pattern alone decides what passes.
 */
#include "utils/name_validation.h"

#include <QRegularExpression>

#include <stdexcept>

namespace vadavuv {

bool NameValidation::isUrlSafeName(const QString& name) {
  // \z rather than $: "$" would also accept a trailing line break.
  static const QRegularExpression urlSafePattern(QStringLiteral("\\A[a-zA-Z0-9_-]+\\z"));
  return urlSafePattern.match(name).hasMatch();
}

std::optional<QString> NameValidation::getUrlSafeNameValidationError(const QString& name, const QString& label) {
  if (isUrlSafeName(name)) return std::nullopt;
  return label + QStringLiteral(" must contain only alphanumeric characters, hyphens, and underscores");
}

void NameValidation::validateUrlSafeName(const QString& name, const QString& label) {
  // The optional is set only for a refused name, so a valid one returns without throwing.
  if (auto error = getUrlSafeNameValidationError(name, label)) throw std::invalid_argument(error->toStdString());
}

}  // namespace vadavuv
