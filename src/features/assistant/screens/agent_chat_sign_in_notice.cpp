/*
 * Builds the panel that asks the user to sign in and can repeat the question waiting for it. The
 * sign-in state is read from the store at each call and not kept here, while the presence of the
 * button is settled once, in the constructor. Since showQuestion looks at that state only when
 * called, it has to be called again after a sign-in for the question to go.
 */
#include "features/assistant/screens/agent_chat_sign_in_notice.h"

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::assistant {

// The fallback is static so that the reference returned for a null store stays valid after the
// call.
const AgentChatAccess& chatAccess(const AgentChatSessionStore* store) {
  static const AgentChatAccess none;
  return store ? store->access() : none;
}

bool chatSignedIn(const AgentChatSessionStore* store) {
  const auto& check = chatAccess(store).signedIn;
  return !check || check();
}

AgentChatSignInNotice::AgentChatSignInNotice(std::shared_ptr<AgentChatSessionStore> store, QWidget* chat, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), chat_(chat) {
  const auto& theme = ui::currentTheme();
  setObjectName(QStringLiteral("agentChatSignInNotice"));
  auto* noticeColumn = new QVBoxLayout(this);
  noticeColumn->addStretch(1);
  auto* notice = chat_parts::textLabel(l10n::uiText(l10n::ChatText::chatSignInNotice), theme.bodyMedium,
                                       theme.colorScheme.onSurfaceVariant, this);
  notice->setAlignment(Qt::AlignCenter);
  noticeColumn->addWidget(notice);
  question_ = chat_parts::textLabel(QString(), theme.bodyMedium, theme.colorScheme.onSurface, this);
  question_->setObjectName(QStringLiteral("agentChatSignInQuestion"));
  question_->setAlignment(Qt::AlignCenter);
  question_->setWordWrap(true);
  question_->hide();
  noticeColumn->addWidget(question_);
  // A handler that appears in the store later brings no button to a notice already built.
  if (chatAccess(store_.get()).showSignIn) {
    auto* signInButton = new ui::VadavuvButton(l10n::uiText(l10n::SettingsText::settingsSignInButton), this);
    signInButton->setObjectName(QStringLiteral("agentChatSignInButton"));
    // The handler is looked up again at the press, and both the notice and the chat may be gone by
    // then; in each case the press does nothing.
    signInButton->setOnPressed([self = QPointer<AgentChatSignInNotice>(this)] {
      if (!self || !self->chat_) return;
      const auto& access = chatAccess(self->store_.get());
      if (access.showSignIn) access.showSignIn(self->chat_);
    });
    noticeColumn->addWidget(signInButton, 0, Qt::AlignHCenter);
  }
  noticeColumn->addStretch(1);
}

// A signed-in user's question is still put into the label, but the label stays hidden.
void AgentChatSignInNotice::showQuestion(const QString& question) {
  question_->setText(question.isEmpty() ? QString() : l10n::uiText(l10n::ChatText::chatSignInQuestion).arg(question));
  question_->setVisible(!question.isEmpty() && !chatSignedIn(store_.get()));
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_sign_in_notice.cpp"
