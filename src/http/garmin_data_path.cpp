#include "http/garmin_data_path.h"

#include <QUrl>

namespace vadavuv::http {

bool isSafeGarminFileName(const QString& filename) {
  if (filename.isEmpty() || filename.contains(QLatin1Char('/')) || filename.contains(QLatin1Char('\\')) ||
      filename.contains(QStringLiteral(".."))) {
    return false;
  }
  for (const QChar c : filename) {
    if (c.category() == QChar::Other_Control) return false;
  }
  return true;
}

QString garminDataPath(const QString& filename) {
  return QStringLiteral("/api/garmin/data/") + QString::fromLatin1(QUrl::toPercentEncoding(filename));
}

}  // namespace vadavuv::http
