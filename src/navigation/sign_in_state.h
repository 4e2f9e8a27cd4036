#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace vadavuv::navigation {

struct SignedInUser {
  std::optional<QString> email;
};

// The sign-in state the account areas of the shell show; the integration framework provides
// it. Without one the user is signed out and "Sign In" explains what signing in will do.
class SignInState : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual std::optional<SignedInUser> signedInUser() const = 0;
  virtual void signOut() = 0;
  // Opens the login view (a page on narrow windows, a dialog on wide ones).
  virtual void showLoginView(QWidget* context) = 0;

 Q_SIGNALS:
  void changed();
};

// What the shell does for "Sign In" while sign-in is not available: a titled page that says
// what it will be, over `context`'s window.
void showSignInPlaceholder(const QWidget* context);

}  // namespace vadavuv::navigation
