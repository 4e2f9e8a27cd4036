/*
 * Decides whether one dotted version is newer than another and writes byte counts in readable
 * units.
 */
#include "app_update/version_compare.h"

#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "l10n/number_format.h"

namespace vadavuv::app_update {
namespace {

// The pattern is needed beside toLongLong(), which would accept surrounding spaces; the conversion
// in turn catches numbers too large for 64 bits. An empty piece, as in "1..2", throws too.
std::vector<qint64> pieces(const QString& version) {
  static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
  std::vector<qint64> out;
  for (const QString& piece : version.split(QLatin1Char('.'))) {
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok);
    if (!integer.match(piece).hasMatch() || !ok) {
      throw VersionFormatError("invalid version piece \"" + piece.toStdString() + "\" in " + version.toStdString());
    }
    out.push_back(value);
  }
  while (out.size() < 3) out.push_back(0);
  return out;
}

}  // namespace

bool isNewerVersion(const QString& current, const QString& latest) {
  const auto a = pieces(current);
  const auto b = pieces(latest);
  // The first difference decides, by number and not by text: 1.10.0 is newer than 1.9.9. A fourth
  // piece is ignored here but must still parse.
  for (size_t i = 0; i < 3; ++i) {
    if (a[i] != b[i]) return b[i] > a[i];
  }
  return false;
}

QString formatFileSize(qint64 bytes) {
  // The download dialog's sizes read with the decimal mark of its percentage.
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  // Units are powers of 1024, so 1536 bytes read as 1.5 KB.
  if (bytes < 1048576) return l10n::formatFixed(bytes / 1024.0, 1) + QStringLiteral(" KB");
  if (bytes >= 1073741824) return l10n::formatFixed(bytes / 1073741824.0, 1) + QStringLiteral(" GB");
  return l10n::formatFixed(bytes / 1048576.0, 1) + QStringLiteral(" MB");
}

}  // namespace vadavuv::app_update
