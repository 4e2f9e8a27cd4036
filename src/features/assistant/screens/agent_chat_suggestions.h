#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace vadavuv::assistant {

// The four example prompts of an empty conversation.
QStringList exampleChatPrompts();

// The example prompts of an empty conversation; a pressed one is sent. They fade once the first
// message goes.
class AgentChatSuggestions : public QWidget {
  Q_OBJECT

 public:
  AgentChatSuggestions(std::function<void(const QString& prompt)> onChosen, QWidget* parent);

  void fade();

 private:
  bool faded_ = false;
};

}  // namespace vadavuv::assistant
