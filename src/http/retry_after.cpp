#include "http/retry_after.h"

#include <QDateTime>
#include <QString>

#include <algorithm>

namespace vadavuv::http {

std::optional<std::chrono::milliseconds> parseRetryAfter(const QByteArray& value) {
  const QByteArray text = value.trimmed();
  bool ok = false;
  const qlonglong seconds = text.toLongLong(&ok);
  if (ok) return std::chrono::milliseconds(std::max<qlonglong>(0, seconds) * 1000);
  // An HTTP date.
  const QDateTime when = QDateTime::fromString(QString::fromLatin1(text), Qt::RFC2822Date);
  if (!when.isValid()) return std::nullopt;
  return std::chrono::milliseconds(std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(when)));
}

}  // namespace vadavuv::http
