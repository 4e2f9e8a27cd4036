#pragma once

#include <QString>
#include <QWidget>

namespace vadavuv::ui {
enum class LucideIcon : char16_t;
}

namespace vadavuv::assistant {

// The chat's actions as a row of buttons: history, copy, information, new conversation and the
// options menu (clear all; information too on a phone). A press is told once it has finished, so
// a menu or dialog it opens is not closed by the same click.
class AgentChatBar : public QWidget {
  Q_OBJECT

 public:
  enum class Action { history, copy, information, newConversation, clearAll };

  // A narrow row (a host's own app bar) keeps the information in the options menu.
  AgentChatBar(bool narrow, QWidget* parent = nullptr);

  // The information button, on a wide row only.
  void setInformationShown(bool shown);
  // What an action is called: its button's tooltip.
  static QString actionText(Action action);

  // The chat's own bar: the title beside a wide row.
  static QWidget* titled(AgentChatBar* actions, QWidget* parent);

 Q_SIGNALS:
  // `anchor` is the button pressed (the options menu's for its items).
  void triggered(vadavuv::assistant::AgentChatBar::Action action, QWidget* anchor);

 private:
  QWidget* addButton(ui::LucideIcon icon, const QString& name, Action action);
  void showOptions(QWidget* anchor);
  void trigger(Action action, QWidget* anchor);

  QWidget* infoButton_ = nullptr;
};

}  // namespace vadavuv::assistant
