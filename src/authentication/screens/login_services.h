#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::authentication {

class AuthNotifier;

// What the login and registration screens need, given by the window.
struct LoginServices {
  std::shared_ptr<AuthNotifier> notifier;
  // The maker's website: "/sign-in" (password reset), "/privacy-policy", "/terms-of-service".
  QString webBaseUrl;
  // Opens a page in the system browser; false when it could not.
  std::function<bool(const QUrl&)> openUrl;
};

// The website's address of a page ("/privacy-policy").
QUrl webPageUrl(const QString& webBaseUrl, const QString& path);

}  // namespace vadavuv::authentication
