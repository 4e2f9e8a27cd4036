#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace vadavuv::authentication {
class AuthNotifier;
}

namespace vadavuv::onboarding {

// What the welcome dialog's rows do; each runs after the dialog has closed.
struct WelcomeDialogActions {
  std::shared_ptr<authentication::AuthNotifier> auth;
  std::function<void(QWidget* context)> signIn;
  std::function<void(QWidget* context)> openIntegrations;
  std::function<void(QWidget* context)> openSettings;
  std::function<void(QWidget* context)> addWidget;
  std::function<void(QWidget* context)> openOnboarding;
  // Records that the user has seen the dialog (once, when it closes or onboarding opens).
  std::function<void()> markSeen;
};

// "Help & Getting Started": the first steps of a new user, each one press away.
class WelcomeDialog : public QWidget {
  Q_OBJECT

 public:
  explicit WelcomeDialog(WelcomeDialogActions actions, QWidget* parent = nullptr);
  ~WelcomeDialog() override;

 Q_SIGNALS:
  // A row was pressed: the dialog around this content closes, then `action` runs with the window
  // the dialog stood over (the dialog itself is gone by then).
  void rowChosen(std::function<void(QWidget* context)> action);

 private:
  void rebuild();
  void choose(const std::function<void(QWidget*)>& action);

  WelcomeDialogActions actions_;
  QVBoxLayout* rows_ = nullptr;
  bool seenMarked_ = false;
};

// Shows the dialog over `context` (a bottom sheet in the phone form) and runs the chosen row's
// action once it has closed.
void showWelcomeDialog(QWidget* context, WelcomeDialogActions actions, bool phone);

}  // namespace vadavuv::onboarding
