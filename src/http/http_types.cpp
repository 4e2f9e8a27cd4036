#include "http/http_types.h"

namespace vadavuv::http {

HttpRequest HttpRequest::get(QString path) {
  HttpRequest r;
  r.method = "GET";
  r.path = std::move(path);
  return r;
}

HttpRequest HttpRequest::del(QString path) {
  HttpRequest r;
  r.method = "DELETE";
  r.path = std::move(path);
  return r;
}

HttpRequest HttpRequest::post(QString path, const Json& body) {
  HttpRequest r;
  r.method = "POST";
  r.path = std::move(path);
  r.body = QByteArray::fromStdString(body.dump());
  r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
  return r;
}

HttpRequest HttpRequest::put(QString path, const Json& body) {
  HttpRequest r = post(std::move(path), body);
  r.method = "PUT";
  return r;
}

HttpRequest& HttpRequest::withQuery(const QString& name, const QString& value) {
  query.append({name, value});
  return *this;
}

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return std::nullopt;
}

Result<Json, JsonReadError> HttpResponse::readJsonBody() const {
  // Bounded before anything copies, walks or dumps the value: a peer decides its shape.
  return readJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
}

std::optional<Json> HttpResponse::jsonBody() const {
  if (body.trimmed().isEmpty()) return std::nullopt;
  auto read = readJsonBody();
  if (read.isFailure()) return std::nullopt;
  return std::move(read.value());
}

}  // namespace vadavuv::http
