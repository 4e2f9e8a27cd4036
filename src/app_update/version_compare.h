#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>

namespace vadavuv::app_update {

class VersionFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Compares the first three dot-separated integers; missing ones count as 0. Throws
// VersionFormatError when a piece is not a decimal integer.
bool isNewerVersion(const QString& current, const QString& latest);

// "1023 B", "1.5 KB", "1.0 MB", "1.0 GB".
QString formatFileSize(qint64 bytes);

}  // namespace vadavuv::app_update
