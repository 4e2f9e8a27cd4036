/*
 * Builds the chat's title bar and its row of action buttons, and lends a second such row to a
 * host's own bar. Both rows come from buildActionsRow, whose buttons run their action on a later
 * turn of the event loop and call back into the chat. outsideActionRows_ counts the lent rows that
 * are alive, and appBar_ stays hidden until that count is back at zero.
 */
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_plan_progress_header.h"

#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/info_bar_tooltips.h"
#include "features/search/domain/attachment_converter.h"
#include "features/assistant/state/agent_chat_state.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <set>


namespace vadavuv::assistant {

// The stretch between title and buttons pushes the actions to the right edge. This row is built as
// not narrow, so it has the information button.
QWidget* AgentChatApp::buildAppBar() {
  const auto& theme = ui::currentTheme();
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("agentChatAppBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 4, 8, 4);
  row->setSpacing(2);
  auto* title = chat_parts::textLabel(QStringLiteral("vadavuv.ai"), theme.titleSmall, chat_parts::accent(), bar);
  title->setWordWrap(false);
  row->addWidget(title);
  row->addStretch(1);
  row->addWidget(buildActionsRow(bar, false));
  return bar;
}

// Lends out a narrow row and hides the chat's own bar if there is one. With two rows alive the
// count is 2; destroying one leaves 1 and the bar hidden, destroying the other gives 0 and shows
// it again.
QWidget* AgentChatApp::createAppBarActions(QWidget* parent) {
  QWidget* actions = buildActionsRow(parent, true);
  ++outsideActionRows_;
  if (appBar_) appBar_->hide();
  QPointer<AgentChatApp> self(this);
  connect(actions, &QObject::destroyed, this, [self] {
    // A row can be destroyed along with the chat, when its members must no longer be touched.
    if (!self) return;
    if (--self->outsideActionRows_ == 0 && self->appBar_) self->appBar_->show();
  });
  return actions;
}

// narrow is fixed when the row is built and decides whether there is an information button; the
// options menu checks the window's size anew each time it opens.
QWidget* AgentChatApp::buildActionsRow(QWidget* parent, bool narrow) {
  auto* actions = new QWidget(parent);
  actions->setObjectName(QStringLiteral("agentChatActions"));
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  QPointer<AgentChatApp> self(this);
  auto addButton = [&](ui::LucideIcon icon, const QString& name, const QString& tooltip,
                       std::function<void(QWidget* button)> action) -> QWidget* {
    auto* button = new ui::VadavuvIconButton(icon, 16, true, actions);
    button->setObjectName(name);
    button->setTooltipText(tooltip);
    // The button may be deleted between the click and the deferred action, so the action then gets
    // null instead of a dangling pointer.
    QPointer<QWidget> at(button);
    // Menus and dialogs open after the click has finished.
    button->setOnPressed([self, action, tooltip, at] {
      // The chat is the timer's context, so an action still queued when the chat is destroyed does
      // not run.
      QTimer::singleShot(0, self, [self, action, tooltip, at] {
        if (self) chat_parts::guarded(self, QStringLiteral("Error in ") + tooltip, [&] { action(at); });
      });
    });
    row->addWidget(button);
    return button;
  };
  using l10n::ChatText;
  // The actions use self without a check of their own, because addButton tests it right before
  // calling them.
  addButton(ui::LucideIcon::clock, QStringLiteral("agentChatHistory"), l10n::uiText(l10n::ChatText::chatRecentChats),
            [self](QWidget* button) { self->showHistoryMenu(button); });
  addButton(ui::LucideIcon::copy, QStringLiteral("agentChatCopyConversation"), l10n::uiText(ChatText::copyConversation),
            [self](QWidget*) { self->copyConversation(); });
  // On a phone the information sits in the menu instead.
  if (!narrow) {
    // Set for a wide row alone; building a narrow one leaves the stored button as it was.
    infoButton_ = addButton(ui::LucideIcon::info, QStringLiteral("agentChatInformation"), l10n::uiText(ChatText::information),
                            [self](QWidget*) { self->showPrivacyInfo(); });
  }
  // No context is passed, so a conversation started here does not carry the host's.
  addButton(ui::LucideIcon::squarePen, QStringLiteral("agentChatNewConversation"), l10n::uiText(ChatText::newConversation),
            [self](QWidget*) { self->startNewConversation(); });
  addButton(ui::LucideIcon::ellipsis, QStringLiteral("agentChatOptions"), l10n::uiText(ChatText::chatOptions), [self](QWidget* anchor) {
    std::vector<ui::VadavuvMenuItem> items;
    // Measured as the menu opens, so the information entry follows the window's present size, even
    // in a row built when the size was different.
    if (ui::app_layout::isMobileSize(self)) {
      ui::VadavuvMenuItem info;
      info.icon = ui::LucideIcon::info;
      info.label = l10n::uiText(l10n::ChatText::information);
      info.onTap = [self] {
        // Put off a turn, so the dialog opens after the menu's tap handler has returned.
        QTimer::singleShot(0, self, [self] {
          if (self) self->showPrivacyInfo();
        });
      };
      items.push_back(info);
    }
    ui::VadavuvMenuItem clear;
    clear.icon = ui::LucideIcon::trash;
    clear.label = l10n::uiText(l10n::ChatText::chatClearAllConversations);
    clear.onTap = [self] {
      QTimer::singleShot(0, self, [self] {
        if (self) self->clearAllConversations();
      });
    };
    items.push_back(clear);
    // A one pixel rectangle at the button's lower left corner, in window coordinates: a button at
    // (300, 8) that is 32 high gives (300, 40), so the menu opens under it. If the button is gone,
    // the chat itself is the anchor, with an empty rectangle.
    const QRect at = anchor ? QRect(anchor->mapTo(anchor->window(), QPoint(0, anchor->height())), QSize(1, 1)) : QRect();
    ui::showVadavuvContextMenu(anchor ? anchor : self.data(), items, at);
  });
  return actions;
}

}  // namespace vadavuv::assistant
