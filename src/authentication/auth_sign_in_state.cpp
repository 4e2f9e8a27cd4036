/*
 * Works out who is signed in from the notifier's current state and hands sign-out and the login
 * view on. No user is cached: signedInUser computes its answer at each call, and the notifier's
 * changed signal is relayed as this object's own, which tells listeners to ask again. Without a
 * notifier nobody counts as signed in and signOut does nothing.
 */
#include "authentication/auth_sign_in_state.h"

#include "authentication/auth_notifier.h"
#include "authentication/screens/login_view.h"

namespace vadavuv::authentication {

AuthSignInState::AuthSignInState(LoginServices services, QObject* parent)
    : navigation::SignInState(parent), services_(std::move(services)) {
  if (services_.notifier) connect(services_.notifier.get(), &AuthNotifier::changed, this, &SignInState::changed);
}

namespace {
// No address is none: the account areas then name the user by their own fallbacks instead of
// by an empty text.
navigation::SignedInUser signedInWith(const QString& email) {
  return navigation::SignedInUser{email.isEmpty() ? std::nullopt : std::optional<QString>(email)};
}
}  // namespace

std::optional<navigation::SignedInUser> AuthSignInState::signedInUser() const {
  if (!services_.notifier) return std::nullopt;
  const AuthNotifier& n = *services_.notifier;
  if (n.userInfo()) {
    const VadavuvUser& u = n.userInfo()->user;
    // The profile's address comes first; an empty one falls back to the session user's.
    return signedInWith(u.email.isEmpty() ? (n.user() ? n.user()->email : QString()) : u.email);
  }
  // Only unreachable lets a session count without its profile; with notCreated or unreadable the
  // shell sees nobody signed in.
  if (n.user() && n.profileProblem() == ProfileProblem::unreachable) return signedInWith(n.user()->email);
  return std::nullopt;
}

void AuthSignInState::signOut() {
  if (services_.notifier) services_.notifier->signOut();
}

void AuthSignInState::showLoginView(QWidget* context) { authentication::showLoginView(context, services_); }

}  // namespace vadavuv::authentication

#include "moc_auth_sign_in_state.cpp"
