#include "http/garmin_data_path.h"

#include <QUrl>

#include <stdexcept>

#include "http/api_error.h"
#include "http/backend_client.h"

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

std::optional<Json> fetchGarminDataObject(const BackendClient& backend, const QString& filename) {
  if (!isSafeGarminFileName(filename)) throw std::invalid_argument("refused Garmin file name");
  HttpRequest request = HttpRequest::get(garminDataPath(filename));
  request.headers.push_back({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
  const HttpResponse answer = backend.send(request);
  if (answer.status != 200) {
    throw std::runtime_error(QStringLiteral("status %1: %2")
                                 .arg(answer.status)
                                 .arg(QString::fromStdString(parseApiError(answer).toJson().dump()))
                                 .toStdString());
  }
  auto body = answer.readJsonBody();
  // What the file holds cannot change by asking again: refused as content, not as a failed fetch.
  if (body.isFailure()) {
    throw std::invalid_argument(QStringLiteral("the Garmin file %1 could not be read: %2")
                                    .arg(filename, QString::fromStdString(body.error().message))
                                    .toStdString());
  }
  if (body.value().is_array() && body.value().empty()) return std::nullopt;
  if (!body.value().is_object()) throw std::invalid_argument("the Garmin file is not a JSON object");
  return std::move(body.value());
}

}  // namespace vadavuv::http
