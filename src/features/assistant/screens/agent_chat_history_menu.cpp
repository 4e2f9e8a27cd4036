/*
 * Reads the stored conversations' metadata through the session's history and offers them as a
 * short menu or as a dialog with search and delete. Both are built in the callback of
 * getAllMetadata(), so each checks again that its objects still exist. A chosen entry goes to
 * open(), which loads it through the session's notifier; a deletion goes through the notifier too.
 * Inside the dialog one shared closure rebuilds the rows from a shared list and a shared row
 * limit, and search, deletion and "Show more" all end by running it.
 */
#include "features/assistant/screens/agent_chat_history_menu.h"

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/state/agent_chat_state.h"

#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::assistant {

// The host is both the QObject parent and a weakly held widget, because callbacks may still look
// at it while it goes away.
AgentChatHistoryMenu::AgentChatHistoryMenu(std::shared_ptr<AgentChatSession> session, QWidget* host)
    : QObject(host), session_(std::move(session)), host_(host) {}

void AgentChatHistoryMenu::open(const QString& id) {
  if (!session_) return;
  QPointer<AgentChatHistoryMenu> self(this);
  // Success is silent here; only a failure brings a notice. The answer may come after this object
  // was destroyed, hence the weak pointer.
  session_->notifier().loadConversationFromHistory(id, [self](bool ok) {
    if (self && !ok) chat_parts::toast(self->host_, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ChatText::chatConversationNotLoaded), true);
  });
}

void AgentChatHistoryMenu::showMenu(QWidget* anchorWidget) {
  // Without a host, a session or a history the call does nothing and tells nobody.
  if (!host_ || !session_ || !session_->notifier().history()) return;
  QPointer<AgentChatHistoryMenu> self(this);
  QPointer<QWidget> anchor(anchorWidget);
  session_->notifier().history()->getAllMetadata([self, anchor](std::vector<ConversationMetadata> list) {
    if (!self) return;
    std::vector<ui::VadavuvMenuItem> items;
    ui::VadavuvMenuItem fresh;
    fresh.icon = ui::LucideIcon::squarePen;
    fresh.label = l10n::uiText(l10n::ChatText::chatNewChat);
    fresh.onTap = [self] {
      // Posted, so that the menu has finished with the tap before the receiver acts; the other
      // items here do the same.
      QTimer::singleShot(0, self, [self] { if (self) Q_EMIT self->newConversationWanted(); });
    };
    items.push_back(fresh);
    // Read once, so that all entries are compared with the same day.
    const QDate today = QDate::currentDate();
    const AgentConversation* current = self->session_->conversation();
    // Takes the first six in the order the history delivers them; nothing is sorted here.
    for (size_t i = 0; i < list.size() && i < 6; ++i) {
      const auto& entry = list[i];
      const DateTime local = entry.updatedAt.toLocal();
      const QDateTime when = local.toQDateTime();
      // An entry updated today shows its time, an older one its date. The time is made local
      // first: at UTC+2 an update at 23:30 UTC belongs to the next day.
      const QString stamp = when.date() == today ? QLocale().toString(when.time(), QLocale::ShortFormat)
                                                 : QLocale().toString(when.date(), QLocale::ShortFormat);
      ui::VadavuvMenuItem item;
      item.icon = current && current->id == entry.id ? ui::LucideIcon::check : ui::LucideIcon::none;
      item.label = withVisibleDirectionControls(entry.title) + QStringLiteral("  ·  ") + stamp;
      // Copied for the tap, since `entry` refers into a list that ends with this callback.
      const QString id = entry.id;
      item.onTap = [self, id] {
        QTimer::singleShot(0, self, [self, id] {
          if (self) self->open(id);
        });
      };
      items.push_back(item);
    }
    if (list.empty()) {
      ui::VadavuvMenuItem none;
      none.label = l10n::uiText(l10n::ChatText::chatNoPrevious);
      // The two lines shown for an empty history are information only and cannot be chosen.
      none.enabled = false;
      items.push_back(none);
      ui::VadavuvMenuItem hint;
      hint.label = l10n::uiText(l10n::ChatText::chatStartNewChatInMenu);
      hint.enabled = false;
      items.push_back(hint);
    }
    ui::VadavuvMenuItem all;
    all.icon = ui::LucideIcon::clock;
    // Names the full number, not the rows above: with 8 stored conversations six are listed and
    // the text says 8.
    all.label = list.empty() ? l10n::uiText(l10n::ChatText::chatViewHistory) : l10n::uiText(l10n::ChatText::chatViewAll).arg(list.size());
    all.onTap = [self] {
      QTimer::singleShot(0, self, [self] { if (self) self->showDialog(); });
    };
    items.push_back(all);
    // The anchor may have gone while the metadata loaded. The menu then opens over the host with a
    // null rectangle in place of the spot 4 px under the button.
    const QRect at = anchor ? QRect(anchor->mapTo(anchor->window(), QPoint(0, anchor->height() + 4)), QSize(1, 1)) : QRect();
    if (anchor || self->host_) ui::showVadavuvContextMenu(anchor ? anchor.data() : self->host_.data(), items, at);
  });
}

void AgentChatHistoryMenu::showDialog() {
  if (!host_ || !session_ || !session_->notifier().history()) return;
  auto history = session_->notifier().history();
  QPointer<AgentChatHistoryMenu> self(this);
  history->getAllMetadata([self, history](std::vector<ConversationMetadata> loaded) {
    if (!self || !self->host_) return;
    // Shared by the closures below: a finished deletion removes its entry here, and the next
    // rebuild no longer finds it. The history is not read again while the dialog is open.
    auto list = std::make_shared<std::vector<ConversationMetadata>>(std::move(loaded));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("agentChatHistoryDialog"));
    content->setMinimumWidth(ui::app_layout::isMobileSize(self->host_) ? 300 : 480);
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
    // The closure reaches itself through this weak pointer, as do the row buttons. A strong one
    // captured inside it would form a cycle and never be freed. The strong copy that lasts is in
    // the search timer's connection, which goes with `content`.
    std::weak_ptr<std::function<void()>> weakFill = fill;
    // Rows built at once: a history of thousands rebuilt whole on every key stalled the window
    // for seconds. "Show more" builds the next ones.
    auto limit = std::make_shared<int>(kHistoryRowsAtOnce);
    *fill = [self, list, rowsColumn, rows, search, history, weakFill, limit] {
      const auto& theme = ui::currentTheme();
      // Empties the layout completely, the stretch at the end included, which has no widget.
      // Widgets are deleted later because a rebuild can be started by a callback whose context is
      // one of these very widgets, such as "Show more".
      while (QLayoutItem* item = rowsColumn->takeAt(0)) {
        // Gone from sight now; deleted once this dialog's loop is left.
        if (item->widget()) {
          item->widget()->hide();
          item->widget()->deleteLater();
        }
        // takeAt() hands the layout item over to the caller; the widget is not deleted with it.
        delete item;
      }
      // The search covers the whole list and the limit applies to its result, so a conversation
      // without a built row is still found.
      const auto shown = searchConversations(*list, search->text());
      if (shown.empty()) {
        const bool searching = !search->text().isEmpty();
        rowsColumn->addWidget(chat_parts::textLabel(searching ? l10n::uiText(l10n::ChatText::chatNoMatching) : l10n::uiText(l10n::ChatText::chatNoPrevious),
                                        theme.titleSmall, theme.colorScheme.onSurface, rows));
        rowsColumn->addWidget(chat_parts::textLabel(searching ? l10n::uiText(l10n::ChatText::chatTryDifferentSearch)
                                                  : l10n::uiText(l10n::ChatText::chatStartNewChat),
                                        theme.bodySmall, theme.colorScheme.onSurfaceVariant, rows));
      }
      int built = 0;
      for (const auto& [group, entries] : groupConversationsByDate(shown, QDate::currentDate())) {
        // Tested before the heading, so no heading appears without rows. With a limit of 100 and
        // groups of 60 and 70, the second group gets 40 rows; the inner test then leaves `built`
        // at 101 and a third group stops here.
        if (built >= *limit) break;
        rowsColumn->addWidget(chat_parts::textLabel(group, theme.labelSmall, ui::withOpacity(theme.colorScheme.onSurface, 0.5), rows));
        for (const auto& entry : entries) {
          if (built++ >= *limit) break;
          auto* row = new QWidget(rows);
          row->setObjectName(QStringLiteral("agentChatHistoryRow_") + entry.id);
          auto* rowLayout = new QHBoxLayout(row);
          rowLayout->setContentsMargins(4, 2, 0, 2);
          auto* open = new ui::VadavuvTextButton(withVisibleDirectionControls(entry.title), row);
          open->setObjectName(QStringLiteral("agentChatHistoryOpen"));
          const QString id = entry.id;
          open->setOnPressed([self, id, row] {
            if (!self) return;
            self->open(id);
            // The row looks up its dialog through its window, since `content` knows nothing of the
            // dialog it is placed in. The conversation may still be loading when the dialog
            // closes.
            if (auto* dialog = qobject_cast<QDialog*>(row->window())) dialog->reject();
          });
          rowLayout->addWidget(open, 1);
          auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 14, true, row);
          remove->setObjectName(QStringLiteral("agentChatHistoryDelete"));
          remove->setTooltipText(l10n::uiText(l10n::CommonText::commonDelete));
          const QString title = withVisibleDirectionControls(entry.title);
          remove->setOnPressed([self, id, title, list, history, weakFill, row] {
            // The question opens only after the button's press is over. With the row as context,
            // it never opens if the row was destroyed first.
            QTimer::singleShot(0, row, [self, id, title, list, history, weakFill, row] {
              const auto answer = ui::VadavuvDialog::confirmDestructive(
                  row, l10n::uiText(l10n::ChatText::chatDeleteQuestion).arg(title),
                  l10n::uiText(l10n::ChatText::chatDeleteConversation));
              // This object or its session may have gone while the question was open, so both are
              // checked again.
              if (!answer || !*answer || !self || !self->session_) return;
              // Read before the deletion, after which the session may no longer have this
              // conversation as its current one.
              const bool wasCurrent = self->session_->conversation() && self->session_->conversation()->id == id;
              // Through the chat's state, so its copy in memory and a pending autosave go too: a
              // deleted current conversation was written back by the next switch.
              self->session_->notifier().deleteConversationFromHistory(id, [self, id, list, weakFill, wasCurrent](const QString& error) {
                if (!error.isEmpty()) {
                  getLogger().error(QStringLiteral("Failed to delete conversation ") + id + QStringLiteral(" from history"), error);
                  if (self) chat_parts::toast(self->host_, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ChatText::chatConversationNotDeleted), true);
                  // On a failure the list stays as it is, so the row remains and can be deleted
                  // again.
                  return;
                }
                std::erase_if(*list, [&](const ConversationMetadata& m) { return m.id == id; });
                if (wasCurrent && self) Q_EMIT self->newConversationWanted();
                // Once the dialog is gone the pointer no longer locks and no widget is touched;
                // the shared list above stays valid either way.
                if (auto f = weakFill.lock()) (*f)();
              });
            });
          });
          rowLayout->addWidget(remove);
          rowsColumn->addWidget(row);
        }
      }
      // For 250 matches the list shows 100, then 200, then all 250; at a limit of 300 the button
      // is no longer added.
      if (int(shown.size()) > *limit) {
        auto* more = new ui::VadavuvTextButton(l10n::uiText(l10n::ChatText::showMore), rows);
        more->setObjectName(QStringLiteral("agentChatHistoryMore"));
        more->setOnPressed([limit, weakFill, more] {
          // Posted because the rebuild removes this same button. The raised limit outlasts a
          // deletion, while a new search sets it back.
          QTimer::singleShot(0, more, [limit, weakFill] {
            *limit += kHistoryRowsAtOnce;
            if (auto f = weakFill.lock()) (*f)();
          });
        });
        rowsColumn->addWidget(more, 0, Qt::AlignLeft);
      }
      // Takes up the spare height, so that a few rows stay at the top.
      rowsColumn->addStretch(1);
    };
    // The list follows the search once typing pauses, not at every key.
    auto* typing = new QTimer(content);
    typing->setObjectName(QStringLiteral("agentChatHistorySearchPause"));
    typing->setSingleShot(true);
    typing->setInterval(kHistorySearchPauseMs);
    // Holds the rebuild closure strongly for as long as `content` lives. A changed search starts
    // again with the first portion of rows.
    QObject::connect(typing, &QTimer::timeout, content, [fill, limit] {
      *limit = kHistoryRowsAtOnce;
      (*fill)();
    });
    // start() begins the interval anew while it is running, so several quick keys lead to one
    // rebuild. qOverload<>() picks the start() without an interval, and the text argument is
    // dropped.
    QObject::connect(search, &QLineEdit::textChanged, typing, qOverload<>(&QTimer::start));
    (*fill)();
    ui::VadavuvDialogOptions<int> options;
    options.title = l10n::uiText(l10n::ChatText::chatHistoryTitle);
    options.actions = {{l10n::uiText(l10n::CommonText::commonClose), 0, ui::VadavuvDialogActionStyle::cancel}};
    ui::VadavuvDialog::show<int>(self->host_, content, options);
  });
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_history_menu.cpp"
