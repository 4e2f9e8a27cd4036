#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "authentication/screens/login_services.h"

class QLabel;
class QStackedWidget;

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvCheckbox;
class VadavuvTextField;
}  // namespace vadavuv::ui

namespace vadavuv::authentication {

class AuthRepository;

// The text a failed registration shows: by the sign-in service's error code, then words of its
// message; any other failure is "unexpected".
QString mapRegisterError(const std::exception& error);

class RegisterViewController : public QObject {
  Q_OBJECT

 public:
  RegisterViewController(std::shared_ptr<AuthRepository> repository, std::shared_ptr<http::BackendClient> backend,
                         QObject* parent = nullptr);

  // Each change clears the error message (the terms only when ticked on).
  void setEmail(const QString& email);
  void setPassword(const QString& password);
  void setConfirmation(const QString& confirmation);
  void setTermsAccepted(bool accepted);
  bool termsAccepted() const { return termsAccepted_; }

  bool isLoading() const { return loading_; }
  const std::optional<QString>& errorMessage() const { return error_; }

  // Checks the form, signs up, and creates the backend record when the answer has a session.
  void attemptRegister(std::function<void(bool)> done);
  // POST "/api/user" with the e-mail; blocking: yes for 200 or 201.
  bool createUserToBackend() const;

 Q_SIGNALS:
  void changed();

 private:
  void setError(std::optional<QString> message);

  std::shared_ptr<AuthRepository> repository_;
  std::shared_ptr<http::BackendClient> backend_;
  QString email_;
  QString password_;
  QString confirmation_;
  bool termsAccepted_ = false;
  bool loading_ = false;
  std::optional<QString> error_;
};

class RegisterView : public QWidget {
  Q_OBJECT

 public:
  RegisterView(LoginServices services, std::function<void()> backToSignIn, QWidget* parent = nullptr);

  RegisterViewController& controller() const { return *controller_; }

 Q_SIGNALS:
  void registered();

 private:
  void runRegister();
  void refresh();

  LoginServices services_;
  std::function<void()> backToSignIn_;
  RegisterViewController* controller_;
  ui::VadavuvTextField* email_;
  ui::VadavuvTextField* password_;
  ui::VadavuvTextField* confirmation_;
  ui::VadavuvCheckbox* terms_;
  QStackedWidget* submit_;
};

}  // namespace vadavuv::authentication
