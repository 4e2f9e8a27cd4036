#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace vadavuv::integrations {

// A browser's return to "vadavuv://oauth/callback/<service>?code=…&state=…".
struct OAuthCallback {
  QString service;
  std::optional<QString> code;
  std::optional<QString> state;

  // Names the service; code and state only as present or missing.
  QString toString() const;
};

// Masks the values of "code" and "state" in a link for the log.
QString maskedOAuthLink(const QUrl& link);

// Turns incoming deep links (the launch link, links handed over by a later start) into
// callbacks. Lives on the UI thread.
class DeepLinkHandler : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Handles the link the application was started with, when there is one.
  void initialize(const std::optional<QUrl>& initialLink);
  bool isInitialized() const { return initialized_; }

  // A link received while running.
  void linkReceived(const QUrl& link);
  // Parses one link; emits callbackReceived for an OAuth callback.
  void handleLink(const QUrl& link);

 Q_SIGNALS:
  void callbackReceived(const vadavuv::integrations::OAuthCallback& callback);

 private:
  bool initialized_ = false;
};

// "vadavuv://oauth/callback/<service>".
QString buildNativeRedirectUri(const QString& service);

}  // namespace vadavuv::integrations
