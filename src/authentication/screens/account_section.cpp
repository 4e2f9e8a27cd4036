/*
 * Shows either the account card with a sign-out button or a card that offers sign-in, depending on
 * whether the notifier holds a profile. The constructor builds the content once and connects the
 * notifier's changed signal to rebuild, which replaces the whole content each time instead of
 * updating it. The buttons only start an action; the display follows later through that signal.
 * Without a notifier the sign-in card stays.
 */
#include "authentication/screens/account_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "authentication/auth_notifier.h"
#include "authentication/screens/login_view.h"
#include "common_components/card/vadavuv_platform_card.h"
#include "l10n/texts/account_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::authentication {

AccountSection::AccountSection(LoginServices services, UserInfoCard::DisplayName displayNameOf, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), displayNameOf_(std::move(displayNameOf)), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("accountSection"));
  layout_->setContentsMargins(0, 0, 0, 0);
  if (services_.notifier) connect(services_.notifier.get(), &AuthNotifier::changed, this, &AccountSection::rebuild);
  rebuild();
}

void AccountSection::rebuild() {
  // A rebuild may begin while a button of the old content is still in its press handler, so
  // deletion waits for the event loop. Deleting the widget also takes it out of the layout.
  if (content_) content_->deleteLater();
  // Has no parent yet: adding it to layout_ at the end makes the section its owner.
  content_ = new QWidget;
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const AuthNotifier* notifier = services_.notifier.get();
  if (notifier && notifier->userInfo()) {
    column->addWidget(new UserInfoCard(*notifier->userInfo(), displayNameOf_));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* signOut = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::AccountText::accountSignOut));
    signOut->setObjectName(QStringLiteral("settingsSignOutButton"));
    // Nothing is redrawn here; the section changes when the notifier reports it.
    signOut->setOnPressed([this] {
      if (services_.notifier) services_.notifier->signOut();
    });
    actions->addWidget(signOut);
    actions->addStretch(1);
    column->addLayout(actions);
  } else {
    // The text centred over the card's width, the sign-in under it, a gap below.
    auto* inner = new QWidget;
    auto* stack = new QVBoxLayout(inner);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto* text = new QLabel(l10n::uiText(l10n::AccountText::accountNoUserInfo));
    text->setObjectName(QStringLiteral("noUserInfoText"));
    text->setFont(ui::currentTheme().bodyLarge.font());
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    stack->addWidget(text);
    auto* signIn = new ui::VadavuvButton(l10n::uiText(l10n::AccountText::accountSignIn));
    signIn->setObjectName(QStringLiteral("settingsSignInButton"));
    signIn->setOnPressed([this] { showLoginView(this, services_); });
    stack->addWidget(signIn, 0, Qt::AlignHCenter);
    stack->addSpacing(8);
    column->addWidget(new ui::components::VadavuvPlatformCard(inner, 16));
  }
  layout_->addWidget(content_);
}

}  // namespace vadavuv::authentication

#include "moc_account_section.cpp"
