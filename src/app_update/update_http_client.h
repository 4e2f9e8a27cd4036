#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vadavuv::app_update {

// Requests to the maker's backend. The bearer token goes only to the backend's own origin
// (scheme, host and port of the base URL), never to any other host a download may point to.
class UpdateHttpClient : public QObject {
  Q_OBJECT

 public:
  using TokenProvider = std::function<std::optional<QString>()>;

  explicit UpdateHttpClient(QUrl baseUrl, TokenProvider bearerToken = {}, QObject* parent = nullptr);
  // Over the build's backend address (VadavuvConfig::beta().apiBaseUrl).
  static std::shared_ptr<UpdateHttpClient> fromConfig(TokenProvider bearerToken = {});
  ~UpdateHttpClient() override;

  const QUrl& baseUrl() const { return baseUrl_; }
  // Milliseconds without progress after which a request is aborted as timed out.
  void setTimeoutMs(int timeoutMs) { timeoutMs_ = timeoutMs; }
  int timeoutMs() const { return timeoutMs_; }

  // GET of a path below the base URL. The caller owns the reply (deleteLater when done).
  QNetworkReply* get(const QString& path);
  // GET of an absolute URL, for downloads.
  QNetworkReply* getUrl(const QUrl& url);

  bool isBackendOrigin(const QUrl& url) const;

 private:
  QUrl baseUrl_;
  TokenProvider bearerToken_;
  int timeoutMs_ = 30000;
  QNetworkAccessManager* network_;
};

}  // namespace vadavuv::app_update
