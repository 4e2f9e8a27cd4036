#pragma once

#include <memory>

#include "authentication/screens/login_services.h"
#include "navigation/sign_in_state.h"

namespace vadavuv::authentication {

class AuthNotifier;

// The shell's sign-in state over AuthNotifier. Signed in with a profile; while the backend
// cannot be reached the session's user still counts (the session stays).
class AuthSignInState : public navigation::SignInState {
  Q_OBJECT

 public:
  explicit AuthSignInState(LoginServices services, QObject* parent = nullptr);

  std::optional<navigation::SignedInUser> signedInUser() const override;
  void signOut() override;
  void showLoginView(QWidget* context) override;

  const LoginServices& services() const { return services_; }

 private:
  LoginServices services_;
};

}  // namespace vadavuv::authentication
