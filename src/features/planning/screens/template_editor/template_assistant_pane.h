#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QVariantAnimation;

namespace vadavuv::assistant {
class AgentChatApp;
class AgentChatSessionStore;
}

namespace vadavuv::planning {

// The template editor's assistant beside (or, narrow, under) its columns: a divider and the
// chat, which slides in when opened and is gone once it has slid out.
class TemplateAssistantPane : public QWidget {
  Q_OBJECT

 public:
  // Without a store the pane never opens. The decorator frames each typed message.
  TemplateAssistantPane(std::shared_ptr<assistant::AgentChatSessionStore> chats,
                        std::function<QString(const QString&)> messageDecorator, QWidget* parent);

  void open();
  void collapse();
  // Shown from opening until it has slid out.
  bool isShown() const { return shown_; }
  // How far it has slid in, 0 to 1.
  double progress() const;
  // On a narrow window the pane lies under the columns: no divider, a fixed height.
  void setNarrow(bool narrow);
  assistant::AgentChatApp* chat() const { return chat_; }
  QVariantAnimation* animation() const { return animation_; }

 Q_SIGNALS:
  void shownChanged();
  // The pane slid on (or came to rest): the columns make room for it.
  void moved();

 private:
  std::shared_ptr<assistant::AgentChatSessionStore> chats_;
  std::function<QString(const QString&)> messageDecorator_;
  bool shown_ = false;
  QVariantAnimation* animation_ = nullptr;
  QWidget* divider_ = nullptr;
  assistant::AgentChatApp* chat_ = nullptr;
};

}  // namespace vadavuv::planning
