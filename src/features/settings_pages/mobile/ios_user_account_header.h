#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "authentication/screens/login_services.h"
#include "authentication/vadavuv_user.h"

namespace vadavuv::settings {

// The account row at the top of the phone settings: the user's name and initials avatar, or
// "Sign in to Vadavuv" (pushing the login page) when nobody is signed in.
class IosUserAccountHeader : public QWidget {
  Q_OBJECT

 public:
  IosUserAccountHeader(const std::optional<authentication::VadavuvUserInfo>& info,
                       std::optional<authentication::LoginServices> login, std::function<void()> onTap,
                       QWidget* parent = nullptr);
};

// The header over the sign-in state's notifier, redrawn whenever it changes.
class IosUserAccountHeaderFromProvider : public QWidget {
  Q_OBJECT

 public:
  IosUserAccountHeaderFromProvider(std::optional<authentication::LoginServices> login, std::function<void()> onTap,
                                   QWidget* parent = nullptr);
};

}  // namespace vadavuv::settings
