/*
 * Recognises the links that bring a browser back from an OAuth consent page and announces them as
 * callbacks. The launch link and links received later go through the same handleLink, which checks
 * scheme, host and path in turn and drops a link at the first mismatch. Nothing is queued: a
 * callback reaches only the listeners connected when it is emitted. Links are masked before they
 * are logged, so codes and states stay out of the log.
 */
#include "integrations/oauth/deep_link_handler.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

// Tests presence, not content: a parameter that is there but empty is shown as "***".
QString maskedPresence(const std::optional<QString>& value) {
  return value ? QStringLiteral("***") : QStringLiteral("missing");
}

}  // namespace

QString OAuthCallback::toString() const {
  return QStringLiteral("OAuthCallback(service: %1, code: %2, state: %3)")
      .arg(service, maskedPresence(code), maskedPresence(state));
}

QString maskedOAuthLink(const QUrl& link) {
  QUrl copy(link);
  QUrlQuery query(copy);
  for (const char* key : {"code", "state"}) {
    const QString name = QString::fromLatin1(key);
    if (query.hasQueryItem(name)) {
      // All occurrences go before one masked item is added, so a repeated key cannot leave a
      // second value readable. The masked item ends up last in the query.
      query.removeAllQueryItems(name);
      query.addQueryItem(name, QStringLiteral("***"));
    }
  }
  copy.setQuery(query);
  return copy.toString();
}

// Has to agree with the scheme, host and path that handleLink accepts. The service may hold only
// letters, digits and underscores, since the path pattern there matches nothing else.
QString buildNativeRedirectUri(const QString& service) {
  return QStringLiteral("vadavuv") + QStringLiteral("://") + QStringLiteral("oauth") + QStringLiteral("/callback/") +
         service;
}

void DeepLinkHandler::initialize(const std::optional<QUrl>& initialLink) {
  if (initialized_) {
    getLogger().debug(QStringLiteral("[DeepLinkHandler] Already initialized, skipping"));
    return;
  }
  getLogger().debug(QStringLiteral("[DeepLinkHandler] Initializing..."));
  if (initialLink && initialLink->isValid()) {
    getLogger().debug(QStringLiteral("[DeepLinkHandler] Initial link received: ") + maskedOAuthLink(*initialLink));
    // Emits from within initialize, so listeners must be connected before it is called. The flag
    // is set only afterwards, and isInitialized is still false while this link is handled.
    handleLink(*initialLink);
  }
  initialized_ = true;
  getLogger().debug(QStringLiteral("[DeepLinkHandler] Initialized successfully"));
}

void DeepLinkHandler::linkReceived(const QUrl& link) {
  getLogger().debug(QStringLiteral("[DeepLinkHandler] Link received while running: ") + maskedOAuthLink(link));
  handleLink(link);
}

void DeepLinkHandler::handleLink(const QUrl& link) {
  // QUrl keeps scheme and host in lower case, so these plain comparisons also match a link written
  // in capitals.
  if (link.scheme() != QLatin1String("vadavuv")) {
    getLogger().debug(QStringLiteral("[DeepLinkHandler] Ignoring non-vadavuv URI: ") + maskedOAuthLink(link));
    return;
  }
  if (link.host() != QLatin1String("oauth")) {
    getLogger().debug(QStringLiteral("[DeepLinkHandler] Ignoring non-oauth host: ") + link.host());
    return;
  }
  // Anchored at both ends: "/callback/abc" yields "abc", while "/callback/abc/x" and "/callback/"
  // do not match.
  static const QRegularExpression callbackPath(QStringLiteral("^/callback/(\\w+)$"));
  const QString path = link.path();
  const QRegularExpressionMatch match = callbackPath.match(path);
  if (!match.hasMatch()) {
    getLogger().debug(QStringLiteral("[DeepLinkHandler] URI path does not match OAuth callback pattern: ") + path);
    return;
  }
  OAuthCallback callback;
  callback.service = match.captured(1);
  if (callback.service.isEmpty()) {
    getLogger().debug(QStringLiteral("[DeepLinkHandler] Could not extract service from path: ") + path);
    return;
  }
  const QUrlQuery query(link);
  if (query.hasQueryItem(QStringLiteral("code")))
    callback.code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  if (query.hasQueryItem(QStringLiteral("state")))
    callback.state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
  // An incomplete callback is logged but still emitted; what to do about a missing code or state
  // is left to the receiver.
  if (!callback.code || !callback.state) {
    getLogger().debug(QStringLiteral("[DeepLinkHandler] Missing required query parameters. code: %1, state: %2")
                          .arg(maskedPresence(callback.code), maskedPresence(callback.state)));
  }
  getLogger().debug(QStringLiteral("[DeepLinkHandler] Emitting OAuth callback: ") + callback.toString());
  Q_EMIT callbackReceived(callback);
}

}  // namespace vadavuv::integrations

#include "moc_deep_link_handler.cpp"
