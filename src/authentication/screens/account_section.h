#pragma once

#include <QWidget>

#include "authentication/screens/login_services.h"
#include "authentication/screens/user_info_card.h"

class QVBoxLayout;

namespace vadavuv::authentication {

// The account area at the top of Settings: the account card with "Sign out" while a profile is
// held (deleting the account is the settings page's own block further down), otherwise a card with "No user info found" and "Sign in". Follows the
// sign-in state.
class AccountSection : public QWidget {
  Q_OBJECT

 public:
  AccountSection(LoginServices services, UserInfoCard::DisplayName displayNameOf, QWidget* parent = nullptr);

 private:
  void rebuild();

  LoginServices services_;
  UserInfoCard::DisplayName displayNameOf_;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
};

}  // namespace vadavuv::authentication
