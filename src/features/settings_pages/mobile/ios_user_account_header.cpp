/*
 * Shows the account row of the phone settings, either as an invitation to sign in or as the
 * signed-in user with an avatar. IosUserAccountHeader draws one fixed state from the values it is
 * given. IosUserAccountHeaderFromProvider reads the user from the auth notifier and, through a
 * LiveSection, replaces that header with a new one whenever the notifier reports a change.
 */
#include "features/settings_pages/mobile/ios_user_account_header.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "authentication/auth_notifier.h"
#include "authentication/screens/login_view.h"
#include "features/settings_pages/live_section.h"
#include "features/settings_pages/settings_texts.h"
#include "l10n/texts/settings_texts.h"
#include "navigation/mobile_navigation_helper.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::settings {
namespace {

// A round avatar: the initials in white on the system blue, or a person placeholder.
class Avatar : public QWidget {
 public:
  // Empty initials select the placeholder. They also serve as the accessible name, which is then
  // empty too.
  explicit Avatar(QString initials) : initials_(std::move(initials)) {
    setFixedSize(40, 40);
    setObjectName(QStringLiteral("accountAvatar"));
    setAccessibleName(initials_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Grey goes with the placeholder, blue with initials.
    p.setBrush(initials_.isEmpty() ? QColor(0x8E, 0x8E, 0x93) : QColor(0x00, 0x7A, 0xFF));
    p.drawEllipse(rect());
    p.setPen(Qt::white);
    if (initials_.isEmpty()) {
      // The icon is a code point of the Lucide font, so that font must be set before drawing; with
      // the widget's own font the character would not be the icon.
      p.setFont(ui::lucideFont(20));
      p.drawText(rect(), Qt::AlignCenter, QString(QChar(static_cast<char16_t>(ui::LucideIcon::user))));
      return;
    }
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, initials_);
  }

 private:
  QString initials_;
};

}  // namespace

// A missing info means nobody is signed in. The onTap callback is used only for a signed-in user;
// the sign-in row has its own action.
IosUserAccountHeader::IosUserAccountHeader(const std::optional<authentication::VadavuvUserInfo>& info,
                                           std::optional<authentication::LoginServices> login,
                                           std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("accountHeader"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ui::IosSettingsListTile::Options row;
  if (!info) {
    row.title = l10n::uiText(l10n::SettingsText::settingsSignInTitle);
    row.subtitle = l10n::uiText(l10n::SettingsText::settingsSignInAbout);
    row.leading = new Avatar(QString());
    row.type = ui::IosSettingsListTileType::navigation;
    // Without login services the row is still shown but gets no tap action. The callback copies
    // the services and builds a new LoginView per tap, so it does not depend on the constructor's
    // arguments.
    if (login) {
      row.onTap = [self = QPointer<QWidget>(this), services = *login] {
        navigation::MobileNavigationHelper::to(navigation::PageNavigator::ofWindow(self), new authentication::LoginView(services, false),
                                               l10n::uiText(l10n::SettingsText::settingsSignInButton));
      };
    }
  } else {
    // An account without a display name is titled by its email; the avatar gets both values, so it
    // can fall back in the same way.
    row.title = info->user.displayName.isEmpty() ? info->user.email : info->user.displayName;
    row.leading = new Avatar(accountInitials(info->user.displayName, info->user.email));
    // The row looks like navigation only when there is something to open; with an empty onTap it
    // is plain information.
    row.type = onTap ? ui::IosSettingsListTileType::navigation : ui::IosSettingsListTileType::info;
    row.onTap = onTap;
  }
  layout->addWidget(new ui::IosSettingsSection(QString(), {new ui::IosSettingsListTile(row)}));
}

IosUserAccountHeaderFromProvider::IosUserAccountHeaderFromProvider(std::optional<authentication::LoginServices> login,
                                                                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Null when there are no login services. The builder below then leaves info empty, which yields
  // the sign-in row.
  auto notifier = login ? login->notifier : nullptr;
  // Reads the user inside the builder, not before it, so that each rebuild sees the current
  // sign-in state.
  auto* live = new LiveSection([login, onTap, notifier]() -> QWidget* {
    std::optional<authentication::VadavuvUserInfo> info;
    if (notifier) info = notifier->userInfo();
    return new IosUserAccountHeader(info, login, onTap);
  });
  live->follow(notifier.get(), &authentication::AuthNotifier::changed);
  layout->addWidget(live);
}

}  // namespace vadavuv::settings

#include "moc_ios_user_account_header.cpp"
