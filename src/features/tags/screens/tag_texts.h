#pragma once

#include <QString>

namespace vadavuv::tags {

// "Failed to <action>: <error>", the form's failure line.
inline QString failureText(const QString& action, const QString& error) {
  return QStringLiteral("Failed to ") + action + QStringLiteral(": ") + error;
}

}  // namespace vadavuv::tags
