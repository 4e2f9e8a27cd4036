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

class AuthNotifier;

// The text a failed registration shows: by the sign-in service's error code, then words of its
// message; any other failure is "unexpected".
QString mapRegisterError(const std::exception& error);

class RegisterViewController : public QObject {
  Q_OBJECT

 public:
  explicit RegisterViewController(std::shared_ptr<AuthNotifier> notifier, QObject* parent = nullptr);

  // Said when the account waits for its address to be confirmed.
  static QString confirmEmailText();
  // Said when signed in but the backend did not create the record.
  static QString recordNotCreatedText();

  // Each change clears the error message (the terms only when ticked on).
  void setEmail(const QString& email);
  void setPassword(const QString& password);
  void setConfirmation(const QString& confirmation);
  void setTermsAccepted(bool accepted);
  bool termsAccepted() const { return termsAccepted_; }

  bool isLoading() const { return loading_; }
  const std::optional<QString>& errorMessage() const { return error_; }

  // Checks the form and signs up; a session signs the user in and creates the backend record.
  // `done` gets yes when registered (signed in, or waiting for the e-mail's confirmation).
  void attemptRegister(std::function<void(bool)> done);
  bool awaitsConfirmation() const;
  // Signed in, but the backend record is missing: Retry creates it.
  bool canRetryRecord() const { return recordMissing_; }
  void retryCreateRecord(std::function<void(bool)> done);

 Q_SIGNALS:
  void changed();

 private:
  void setError(std::optional<QString> message);

  std::shared_ptr<AuthNotifier> notifier_;
  std::optional<int> outcome_;
  bool recordMissing_ = false;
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
  void finishRegistered();
  void refresh();

  LoginServices services_;
  std::function<void()> backToSignIn_;
  RegisterViewController* controller_;
  ui::VadavuvTextField* email_;
  ui::VadavuvTextField* password_;
  ui::VadavuvTextField* confirmation_;
  ui::VadavuvCheckbox* terms_;
  QStackedWidget* submit_;
  ui::VadavuvButton* retry_;
};

}  // namespace vadavuv::authentication
