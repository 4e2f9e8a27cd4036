#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "authentication/screens/login_services.h"

class QLabel;
class QStackedWidget;

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvTextField;
}  // namespace vadavuv::ui

namespace vadavuv::authentication {

class AuthNotifier;
class RegisterView;

// The text a failed sign-in shows, by words of the failure (any case).
QString mapLoginError(const QString& text);

// The login form's state: a fresh one each time the view opens.
class LoginViewController : public QObject {
  Q_OBJECT

 public:
  explicit LoginViewController(std::shared_ptr<AuthNotifier> notifier, QObject* parent = nullptr);

  // Each change of a field clears the error message.
  void setEmail(const QString& email);
  void setPassword(const QString& password);
  const QString& email() const { return email_; }
  const QString& password() const { return password_; }

  bool isLoading() const { return loading_; }
  void setLoading(bool loading);
  const std::optional<QString>& errorMessage() const { return error_; }
  void setErrorMessage(std::optional<QString> message);
  bool showRegistration() const { return showRegistration_; }
  void setShowRegistration(bool show);

  // Signs out a previous session, then in with the two texts as typed. `done` gets yes when the
  // answer carries a user; a failure sets the error message and clears the loading flag. While
  // an attempt runs another is refused (done(false), nothing sent).
  void attemptEmailLogin(std::function<void(bool)> done);

 Q_SIGNALS:
  void changed();

 private:
  std::shared_ptr<AuthNotifier> notifier_;
  QString email_;
  QString password_;
  bool loading_ = false;
  std::optional<QString> error_;
  bool showRegistration_ = false;
};

// Sign in with e-mail and password, or switch to registration. English only.
class LoginView : public QWidget {
  Q_OBJECT

 public:
  LoginView(LoginServices services, bool dialogMode, QWidget* parent = nullptr);

  LoginViewController& controller() const { return *controller_; }

 Q_SIGNALS:
  // A sign-in or registration succeeded: the dialog or page closes.
  void closeRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildLoginForm();
  void runLogin();
  void refresh();
  void showForm(bool registration);

  LoginServices services_;
  bool dialogMode_;
  LoginViewController* controller_;
  QStackedWidget* stack_ = nullptr;
  QWidget* loginForm_ = nullptr;
  RegisterView* registerView_ = nullptr;
  QLabel* title_ = nullptr;
  ui::VadavuvTextField* email_ = nullptr;
  ui::VadavuvTextField* password_ = nullptr;
  QStackedWidget* submit_ = nullptr;
  ui::VadavuvButton* submitButton_ = nullptr;
};

// Opens the login view: a pushed page on windows narrower than 850 px, otherwise the kit's modal
// dialog (500 to 600 px wide, dismissed by a tap outside). Returns when the dialog closes.
void showLoginView(QWidget* context, const LoginServices& services);

}  // namespace vadavuv::authentication
