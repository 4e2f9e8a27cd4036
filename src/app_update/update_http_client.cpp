#include "app_update/update_http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vadavuv::app_update {

UpdateHttpClient::UpdateHttpClient(QUrl baseUrl, TokenProvider bearerToken, QObject* parent)
    : QObject(parent), baseUrl_(std::move(baseUrl)), bearerToken_(std::move(bearerToken)),
      network_(new QNetworkAccessManager(this)) {}

UpdateHttpClient::~UpdateHttpClient() = default;

bool UpdateHttpClient::isBackendOrigin(const QUrl& url) const {
  return url.scheme().compare(baseUrl_.scheme(), Qt::CaseInsensitive) == 0 &&
         url.host().compare(baseUrl_.host(), Qt::CaseInsensitive) == 0 &&
         url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
             baseUrl_.port(baseUrl_.scheme() == QLatin1String("https") ? 443 : 80);
}

QNetworkReply* UpdateHttpClient::get(const QString& path) {
  QString base = baseUrl_.toString();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return getUrl(QUrl(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path)));
}

QNetworkReply* UpdateHttpClient::getUrl(const QUrl& url) {
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs_);
  // Redirects could carry the token elsewhere; only follow those that stay on the same origin.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  if (bearerToken_ && isBackendOrigin(url)) {
    if (const auto token = bearerToken_(); token && !token->isEmpty()) {
      request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
  }
  return network_->get(request);
}

}  // namespace vadavuv::app_update
