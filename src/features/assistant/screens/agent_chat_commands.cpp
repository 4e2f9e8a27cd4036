/*
 * Carries out the actions that the button rows report. Rows made here are connected through
 * follow(), which passes each action to run() inside chat_parts::guarded(). A count of the rows
 * handed to hosts decides whether the chat's own bar is visible. Starting a conversation is only
 * announced by a signal, for a bar's button and for the history menu alike, while copying and
 * clearing work on the shared session.
 */
#include "features/assistant/screens/agent_chat_commands.h"

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_history_menu.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_chat_privacy_sheet.h"
#include "features/assistant/screens/agent_chat_sign_in_notice.h"
#include "features/assistant/screens/chat_history_text.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vadavuv::assistant {

AgentChatCommands::AgentChatCommands(std::shared_ptr<AgentChatSession> session, std::shared_ptr<AgentChatSessionStore> store,
                                     QWidget* chat)
    : QObject(chat), session_(std::move(session)), store_(std::move(store)), chat_(chat) {
  // Takes the member, not the parameter, which was moved from above. The menu is a child of the
  // chat widget, as this object is.
  history_ = new AgentChatHistoryMenu(session_, chat);
  connect(history_, &AgentChatHistoryMenu::newConversationWanted, this, [this] {
    chat_parts::guarded(chat_, QStringLiteral("Error in ") + AgentChatBar::actionText(AgentChatBar::Action::newConversation),
                        [&] { Q_EMIT newConversationWanted(); });
  });
}

QWidget* AgentChatCommands::createOwnBar(QWidget* parent) {
  // Made without a parent, because titled() puts it into the bar it builds.
  ownActions_ = new AgentChatBar(false);
  follow(ownActions_);
  ownBar_ = AgentChatBar::titled(ownActions_, parent);
  return ownBar_;
}

QWidget* AgentChatCommands::createAppBarActions(QWidget* parent) {
  auto* actions = new AgentChatBar(true, parent);
  follow(actions);
  // Counts living rows, not visible ones. With two rows the first destruction leaves 1 and the own
  // bar stays hidden; the second reaches 0 and shows it again.
  ++outsideActionRows_;
  if (ownBar_) ownBar_->hide();
  QPointer<AgentChatCommands> self(this);
  connect(actions, &QObject::destroyed, this, [self] {
    if (!self) return;
    if (--self->outsideActionRows_ == 0 && self->ownBar_) self->ownBar_->show();
  });
  return actions;
}

void AgentChatCommands::setNarrow(bool narrow) {
  // Touches the own row only: rows for a host are built narrow and have no information button to
  // hide.
  if (ownActions_) ownActions_->setInformationShown(!narrow);
}

void AgentChatCommands::follow(AgentChatBar* bar) {
  connect(bar, &AgentChatBar::triggered, this, [this](AgentChatBar::Action action, QWidget* anchor) {
    // The inner lambda borrows `action` and `anchor` by reference, so it must run before guarded()
    // returns.
    chat_parts::guarded(chat_, QStringLiteral("Error in ") + AgentChatBar::actionText(action), [&] { run(action, anchor); });
  });
}

void AgentChatCommands::run(AgentChatBar::Action action, QWidget* anchor) {
  switch (action) {
    // Only the history uses the anchor, as the place for its menu; the dialog and notices open
    // over the chat.
    case AgentChatBar::Action::history: history_->showMenu(anchor); break;
    case AgentChatBar::Action::copy: copyConversation(); break;
    case AgentChatBar::Action::information: AgentChatPrivacySheet::showDialog(chat_, chatAccess(store_.get())); break;
    case AgentChatBar::Action::newConversation: Q_EMIT newConversationWanted(); break;
    case AgentChatBar::Action::clearAll: clearAllConversations(); break;
  }
}

void AgentChatCommands::copyConversation() {
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  // No session, no conversation and a conversation without messages all end in the same notice,
  // and the clipboard keeps its content.
  if (!conversation || conversation->messages.empty()) {
    chat_parts::toast(chat_, l10n::uiText(l10n::ChatText::chatInfo), l10n::uiText(l10n::ChatText::noConversationToCopy));
    return;
  }
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(conversationToPlainText(*conversation));
  ui::showVadavuvSuccessSnackbar(chat_, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::ChatText::conversationCopied));
}

void AgentChatCommands::clearAllConversations() {
  if (!session_) return;
  const auto answer = ui::VadavuvDialog::confirmDestructive(
      chat_, l10n::uiText(l10n::ChatText::chatClearAllQuestion), l10n::uiText(l10n::ChatText::chatClearAllConversations),
      l10n::uiText(l10n::CommonText::cancelLabel), l10n::uiText(l10n::ChatText::chatClearAll));
  // Closing the question without an answer counts as a refusal.
  if (!answer || !*answer) return;
  // The session is cancelled before its conversations are cleared, and `cleared` comes last, so
  // listeners find both steps already asked for.
  session_->cancel();
  session_->notifier().clearAllConversations();
  Q_EMIT cleared();
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_commands.cpp"
