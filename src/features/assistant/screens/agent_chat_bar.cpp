/*
 * Lays out a row of icon buttons and turns presses and menu choices into the one signal
 * `triggered`. A plain button calls trigger() directly; the options button first opens a menu,
 * whose items then call the same trigger(). The emission is posted to the event loop, so receivers
 * run after the click is over. Nothing here carries an action out: that is left to whoever is
 * connected.
 */
#include "features/assistant/screens/agent_chat_bar.h"

#include "features/assistant/screens/agent_chat_parts.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace vadavuv::assistant {

QString AgentChatBar::actionText(Action action) {
  using l10n::ChatText;
  switch (action) {
    case Action::history: return l10n::uiText(l10n::ChatText::chatRecentChats);
    case Action::copy: return l10n::uiText(ChatText::copyConversation);
    case Action::information: return l10n::uiText(ChatText::information);
    case Action::newConversation: return l10n::uiText(ChatText::newConversation);
    case Action::clearAll: return l10n::uiText(l10n::ChatText::chatClearAllConversations);
  }
  // Reached only by a value outside the enum, which gives an empty text. As the switch has no
  // default, a compiler can warn when a new action lacks its text.
  return {};
}

AgentChatBar::AgentChatBar(bool narrow, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("agentChatActions"));
  // Installed on the bar at once, because addButton() fetches it through layout().
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  addButton(ui::LucideIcon::clock, QStringLiteral("agentChatHistory"), Action::history);
  addButton(ui::LucideIcon::copy, QStringLiteral("agentChatCopyConversation"), Action::copy);
  // On a phone the information sits in the menu instead.
  if (!narrow) infoButton_ = addButton(ui::LucideIcon::info, QStringLiteral("agentChatInformation"), Action::information);
  addButton(ui::LucideIcon::squarePen, QStringLiteral("agentChatNewConversation"), Action::newConversation);
  // Built apart from addButton(), since a press opens a menu and stands for no Action of its own.
  auto* options = new ui::VadavuvIconButton(ui::LucideIcon::ellipsis, 16, true, this);
  options->setObjectName(QStringLiteral("agentChatOptions"));
  options->setTooltipText(l10n::uiText(l10n::ChatText::chatOptions));
  QPointer<AgentChatBar> self(this);
  QPointer<QWidget> at(options);
  options->setOnPressed([self, at] {
    // The zero timer lets the button finish its press before the menu opens. With the bar as
    // context, the call is dropped if the bar goes first.
    QTimer::singleShot(0, self, [self, at] {
      if (self) self->showOptions(at);
    });
  });
  row->addWidget(options);
}

QWidget* AgentChatBar::addButton(ui::LucideIcon icon, const QString& name, Action action) {
  auto* button = new ui::VadavuvIconButton(icon, 16, true, this);
  button->setObjectName(name);
  button->setTooltipText(actionText(action));
  QPointer<AgentChatBar> self(this);
  QPointer<QWidget> at(button);
  button->setOnPressed([self, action, at] {
    if (self) self->trigger(action, at);
  });
  layout()->addWidget(button);
  return button;
}

void AgentChatBar::setInformationShown(bool shown) {
  // Null on a narrow row, where the call does nothing.
  if (infoButton_) infoButton_->setVisible(shown);
}

void AgentChatBar::trigger(Action action, QWidget* anchor) {
  QPointer<AgentChatBar> self(this);
  // Held weakly while the emission waits: a receiver gets a null anchor if the button was
  // destroyed meanwhile.
  QPointer<QWidget> at(anchor);
  QTimer::singleShot(0, this, [self, action, at] {
    if (self) Q_EMIT self->triggered(action, at);
  });
}

void AgentChatBar::showOptions(QWidget* anchor) {
  std::vector<ui::VadavuvMenuItem> items;
  QPointer<AgentChatBar> self(this);
  QPointer<QWidget> at(anchor);
  // Checked at each opening, so the items follow the size at that moment.
  if (ui::app_layout::isMobileSize(this)) {
    ui::VadavuvMenuItem info;
    info.icon = ui::LucideIcon::info;
    info.label = actionText(Action::information);
    info.onTap = [self, at] {
      if (self) self->trigger(Action::information, at);
    };
    items.push_back(info);
  }
  ui::VadavuvMenuItem clear;
  clear.icon = ui::LucideIcon::trash;
  clear.label = actionText(Action::clearAll);
  clear.onTap = [self, at] {
    if (self) self->trigger(Action::clearAll, at);
  };
  items.push_back(clear);
  if (anchor && !ui::app_layout::isMobileSize(this)) {
    // 236 px wide, ending at the button's right edge and kept 12 px inside the window.
    constexpr int kWidth = 236;
    constexpr int kInset = 12;
    QWidget* window = anchor->window();
    const QPoint corner = anchor->mapTo(window, QPoint(anchor->width(), anchor->height()));
    // In window coordinates. With a window 1000 wide and the button ending at 990, min(754, 752)
    // gives 752, so the menu ends at 988. In a window 240 wide the limit is -8 and the outer max()
    // puts the menu at 12.
    const int left = std::max(kInset, std::min(corner.x() - kWidth, window->width() - kWidth - kInset));
    QPointer<QMenu> menu = ui::convertMenuItemsToContextMenu(items, anchor);
    ui::showMenu(anchor, menu, QPoint(left, corner.y()), ui::VadavuvMenuPlacement{kWidth, kWidth, QPoint(), false});
    // The QPointer is null if the menu was destroyed during showMenu(), so it is not released
    // twice.
    if (menu) menu->deleteLater();
    return;
  }
  // A one-pixel place at the button's lower left corner; without an anchor the rectangle is null
  // and the bar itself stands in as the menu's widget.
  const QRect place = anchor ? QRect(anchor->mapTo(anchor->window(), QPoint(0, anchor->height())), QSize(1, 1)) : QRect();
  ui::showVadavuvContextMenu(anchor ? anchor : this, items, place);
}

QWidget* AgentChatBar::titled(AgentChatBar* actions, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("agentChatAppBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 4, 8, 4);
  row->setSpacing(2);
  auto* title = chat_parts::textLabel(QStringLiteral("vadavuv.ai"), theme.titleSmall, chat_parts::accent(), bar);
  title->setWordWrap(false);
  row->addWidget(title);
  row->addStretch(1);
  // The new bar becomes the row's parent, so the row is destroyed with it.
  actions->setParent(bar);
  row->addWidget(actions);
  return bar;
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_bar.cpp"
