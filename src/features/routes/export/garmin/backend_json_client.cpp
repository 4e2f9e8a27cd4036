#include "features/routes/export/garmin/backend_json_client.h"

#include "vadavuv_config/vadavuv_config.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vadavuv::routes {

HttpBackendJsonClient::HttpBackendJsonClient(QUrl baseUrl, TokenProvider bearerToken)
    : baseUrl_(std::move(baseUrl)), bearerToken_(std::move(bearerToken)) {}

std::shared_ptr<HttpBackendJsonClient> HttpBackendJsonClient::fromConfig(TokenProvider bearerToken) {
  return std::make_shared<HttpBackendJsonClient>(QUrl(VadavuvConfig::beta().apiBaseUrl), std::move(bearerToken));
}

BackendResponse HttpBackendJsonClient::send(const QByteArray& method, const QString& path, const QByteArray& body,
                                            const BackendHeaders& headers) {
  QString base = baseUrl_.toString();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QUrl url(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
  if (!url.isValid() || url.scheme().isEmpty()) {
    throw BackendRequestError("The backend address is not a valid URL: " + url.toString().toStdString());
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs_);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  if (bearerToken_) {
    if (auto token = bearerToken_(); token && !token->isEmpty())
      request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
  }

  QNetworkAccessManager network;
  QBuffer payload;
  payload.setData(body);
  payload.open(QIODevice::ReadOnly);
  QNetworkReply* reply = network.sendCustomRequest(request, method, &payload);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();

  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  BackendResponse response;
  response.body = reply->readAll();
  const QString errorText = reply->errorString();
  const bool transportFailure = !statusAttribute.isValid();
  reply->deleteLater();
  if (transportFailure) throw BackendRequestError(errorText.toStdString());
  response.status = statusAttribute.toInt();
  if (response.status >= 500) {
    throw BackendRequestError(QStringLiteral("The backend answered %1").arg(response.status).toStdString());
  }
  return response;
}

}  // namespace vadavuv::routes
