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
#include "l10n/texts/common_texts.h"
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

void AgentChatApp::showHistoryMenu(QWidget* anchorWidget) {
  if (!session_ || !session_->notifier().history()) return;
  QPointer<AgentChatApp> self(this);
  QPointer<QWidget> anchor(anchorWidget);
  session_->notifier().history()->getAllMetadata([self, anchor](std::vector<ConversationMetadata> list) {
    if (!self) return;
    std::vector<ui::VadavuvMenuItem> items;
    ui::VadavuvMenuItem fresh;
    fresh.icon = ui::LucideIcon::squarePen;
    fresh.label = l10n::uiText(l10n::ChatText::chatNewChat);
    fresh.onTap = [self] {
      QTimer::singleShot(0, self, [self] { if (self) self->startNewConversation(); });
    };
    items.push_back(fresh);
    const QDate today = QDate::currentDate();
    const AgentConversation* current = self->session_->conversation();
    for (size_t i = 0; i < list.size() && i < 6; ++i) {
      const auto& entry = list[i];
      const DateTime local = entry.updatedAt.toLocal();
      const QDateTime when = local.toQDateTime();
      const QString stamp = when.date() == today ? QLocale().toString(when.time(), QLocale::ShortFormat)
                                                 : QLocale().toString(when.date(), QLocale::ShortFormat);
      ui::VadavuvMenuItem item;
      item.icon = current && current->id == entry.id ? ui::LucideIcon::check : ui::LucideIcon::none;
      item.label = entry.title + QStringLiteral("  ·  ") + stamp;
      const QString id = entry.id;
      item.onTap = [self, id] {
        QTimer::singleShot(0, self, [self, id] {
          if (!self || !self->session_) return;
          self->session_->notifier().loadConversationFromHistory(id, [self](bool ok) {
            if (self && !ok) self->toast(l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ChatText::chatConversationNotLoaded), true);
          });
        });
      };
      items.push_back(item);
    }
    if (list.empty()) {
      ui::VadavuvMenuItem none;
      none.label = l10n::uiText(l10n::ChatText::chatNoPrevious);
      none.enabled = false;
      items.push_back(none);
    }
    ui::VadavuvMenuItem all;
    all.icon = ui::LucideIcon::clock;
    all.label = list.empty() ? l10n::uiText(l10n::ChatText::chatViewHistory) : l10n::uiText(l10n::ChatText::chatViewAll).arg(list.size());
    all.onTap = [self] {
      QTimer::singleShot(0, self, [self] { if (self) self->showHistoryDialog(); });
    };
    items.push_back(all);
    const QRect at = anchor ? QRect(anchor->mapTo(anchor->window(), QPoint(0, anchor->height() + 4)), QSize(1, 1)) : QRect();
    ui::showVadavuvContextMenu(anchor ? anchor.data() : self.data(), items, at);
  });
}

void AgentChatApp::showHistoryDialog() {
  if (!session_ || !session_->notifier().history()) return;
  auto history = session_->notifier().history();
  QPointer<AgentChatApp> self(this);
  history->getAllMetadata([self, history](std::vector<ConversationMetadata> loaded) {
    if (!self) return;
    auto list = std::make_shared<std::vector<ConversationMetadata>>(std::move(loaded));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("agentChatHistoryDialog"));
    content->setMinimumWidth(ui::app_layout::isMobileSize(self) ? 300 : 480);
    auto* column = new QVBoxLayout(content);
    auto* search = new QLineEdit(content);
    search->setObjectName(QStringLiteral("agentChatHistorySearch"));
    search->setPlaceholderText(l10n::uiText(l10n::ChatText::chatSearchConversations));
    column->addWidget(search);
    auto* rows = new QWidget(content);
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(rows);
    scroll->setMinimumHeight(300);
    column->addWidget(scroll, 1);
    auto fill = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakFill = fill;
    *fill = [self, list, rowsColumn, rows, search, history, weakFill] {
      const auto& theme = ui::currentTheme();
      while (QLayoutItem* item = rowsColumn->takeAt(0)) {
        // Gone from sight now; deleted once this dialog's loop is left.
        if (item->widget()) {
          item->widget()->hide();
          item->widget()->deleteLater();
        }
        delete item;
      }
      const auto shown = searchConversations(*list, search->text());
      if (shown.empty()) {
        const bool searching = !search->text().isEmpty();
        rowsColumn->addWidget(chat_parts::textLabel(searching ? l10n::uiText(l10n::ChatText::chatNoMatching) : l10n::uiText(l10n::ChatText::chatNoPrevious),
                                        theme.titleSmall, theme.colorScheme.onSurface, rows));
        rowsColumn->addWidget(chat_parts::textLabel(searching ? l10n::uiText(l10n::ChatText::chatTryDifferentSearch)
                                                  : l10n::uiText(l10n::ChatText::chatStartNewChat),
                                        theme.bodySmall, theme.colorScheme.onSurfaceVariant, rows));
      }
      for (const auto& [group, entries] : groupConversationsByDate(shown, QDate::currentDate())) {
        rowsColumn->addWidget(chat_parts::textLabel(group, theme.labelSmall, ui::withOpacity(theme.colorScheme.onSurface, 0.5), rows));
        for (const auto& entry : entries) {
          auto* row = new QWidget(rows);
          row->setObjectName(QStringLiteral("agentChatHistoryRow_") + entry.id);
          auto* rowLayout = new QHBoxLayout(row);
          rowLayout->setContentsMargins(4, 2, 0, 2);
          auto* open = new ui::VadavuvTextButton(entry.title, row);
          open->setObjectName(QStringLiteral("agentChatHistoryOpen"));
          const QString id = entry.id;
          open->setOnPressed([self, id, row] {
            if (!self || !self->session_) return;
            self->session_->notifier().loadConversationFromHistory(id, [self](bool ok) {
              if (self && !ok) self->toast(l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ChatText::chatConversationNotLoaded), true);
            });
            if (auto* dialog = qobject_cast<QDialog*>(row->window())) dialog->reject();
          });
          rowLayout->addWidget(open, 1);
          auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 14, true, row);
          remove->setObjectName(QStringLiteral("agentChatHistoryDelete"));
          remove->setTooltipText(l10n::uiText(l10n::CommonText::commonDelete));
          const QString title = entry.title;
          remove->setOnPressed([self, id, title, list, history, weakFill, row] {
            QTimer::singleShot(0, row, [self, id, title, list, history, weakFill, row] {
              const auto answer = ui::VadavuvDialog::confirmDestructive(
                  row, l10n::uiText(l10n::ChatText::chatDeleteQuestion).arg(title),
                  l10n::uiText(l10n::ChatText::chatDeleteConversation));
              if (!answer || !*answer || !self || !self->session_) return;
              const bool wasCurrent = self->session_->conversation() && self->session_->conversation()->id == id;
              // Through the chat's state, so its copy in memory and a pending autosave go too: a
              // deleted current conversation was written back by the next switch.
              self->session_->notifier().deleteConversationFromHistory(id, [self, id, list, weakFill, wasCurrent](const QString& error) {
                if (!error.isEmpty()) {
                  getLogger().error(QStringLiteral("Failed to delete conversation ") + id + QStringLiteral(" from history"), error);
                  if (self) self->toast(l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ChatText::chatConversationNotDeleted), true);
                  return;
                }
                std::erase_if(*list, [&](const ConversationMetadata& m) { return m.id == id; });
                if (wasCurrent && self && self->session_) self->startNewConversation();
                if (auto f = weakFill.lock()) (*f)();
              });
            });
          });
          rowLayout->addWidget(remove);
          rowsColumn->addWidget(row);
        }
      }
      rowsColumn->addStretch(1);
    };
    QObject::connect(search, &QLineEdit::textChanged, content, [fill] { (*fill)(); });
    (*fill)();
    ui::VadavuvDialogOptions<int> options;
    options.title = l10n::uiText(l10n::ChatText::chatHistoryTitle);
    options.actions = {{l10n::uiText(l10n::CommonText::commonClose), 0, ui::VadavuvDialogActionStyle::cancel}};
    ui::VadavuvDialog::show<int>(self, content, options);
  });
}

}  // namespace vadavuv::assistant
