#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "authentication/vadavuv_user.h"

namespace vadavuv::authentication {

// The account card: who is signed in and which integrations the backend has connected. Holds
// no state; rebuilt with its page. `displayNameOf` gives an integration's display name (the
// registry's), or the bare name when it does not know it.
class UserInfoCard : public QWidget {
  Q_OBJECT

 public:
  using DisplayName = std::function<QString(const QString& integrationName)>;

  UserInfoCard(const VadavuvUserInfo& info, DisplayName displayNameOf, QWidget* parent = nullptr);

  // The display name, or the e-mail when the display name is empty.
  static QString nameLine(const VadavuvUser& user);
  // The name line's first character, upper-cased; empty when there is none.
  static QString avatarLetter(const VadavuvUser& user);
  // The chips' labels: one per distinct name, in the profile's order.
  static QStringList chipLabels(const VadavuvUserInfo& info, const DisplayName& displayNameOf);
};

}  // namespace vadavuv::authentication
