/*
 * Builds the update requests and decides for each one whether it carries the bearer token. Paths
 * and absolute addresses both end in getUrl(), where the origin check settles the header and the
 * redirect policy together.
 */
#include "app_update/update_http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "vadavuv_config/vadavuv_config.h"

namespace vadavuv::app_update {

UpdateHttpClient::UpdateHttpClient(QUrl baseUrl, TokenProvider bearerToken, QObject* parent)
    : QObject(parent), baseUrl_(std::move(baseUrl)), bearerToken_(std::move(bearerToken)),
      network_(new QNetworkAccessManager(this)) {}

UpdateHttpClient::~UpdateHttpClient() = default;

std::shared_ptr<UpdateHttpClient> UpdateHttpClient::fromConfig(TokenProvider bearerToken) {
  return std::make_shared<UpdateHttpClient>(QUrl(VadavuvConfig::beta().apiBaseUrl), std::move(bearerToken));
}

// Missing ports are filled in before comparing, so an https URL without a port matches a base that
// spells out 443. The same host under another scheme or port is a different origin.
bool UpdateHttpClient::isBackendOrigin(const QUrl& url) const {
  return url.scheme().compare(baseUrl_.scheme(), Qt::CaseInsensitive) == 0 &&
         url.host().compare(baseUrl_.host(), Qt::CaseInsensitive) == 0 &&
         url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
             baseUrl_.port(baseUrl_.scheme() == QLatin1String("https") ? 443 : 80);
}

QNetworkReply* UpdateHttpClient::get(const QString& path) {
  // Slashes are evened out so that exactly one joins the two parts, whether or not the base ends
  // with one or the path starts with one.
  QString base = baseUrl_.toString();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return getUrl(QUrl(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path)));
}

QNetworkReply* UpdateHttpClient::getUrl(const QUrl& url) {
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs_);
  bool withToken = false;
  if (bearerToken_ && isBackendOrigin(url)) {
    // The provider is asked on every request, so a renewed token is used from the next one on.
    // Without a token the request still goes out, just without the header.
    if (const auto token = bearerToken_(); token && !token->isEmpty()) {
      request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
      withToken = true;
    }
  }
  // A redirect keeps the request's headers, so a request with the token follows only redirects
  // that stay on the backend's origin; others (downloads) may move on but never to plain http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       withToken ? QNetworkRequest::SameOriginRedirectPolicy
                                 : QNetworkRequest::NoLessSafeRedirectPolicy);
  return network_->get(request);
}

}  // namespace vadavuv::app_update

#include "moc_update_http_client.cpp"
