/*
 * Offers the example prompts as a column of pressable labels and passes the text of a pressed one
 * to the callback. Fading runs one way: once faded, the labels are not brought back.
 */
#include "features/assistant/screens/agent_chat_suggestions.h"

#include "features/assistant/screens/agent_chat_parts.h"
#include "l10n/texts/chat_texts.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::assistant {

QStringList exampleChatPrompts() {
  return {l10n::uiText(l10n::ChatText::chatExampleSleep), l10n::uiText(l10n::ChatText::chatExampleHeartRate),
          l10n::uiText(l10n::ChatText::chatExampleActivity), l10n::uiText(l10n::ChatText::chatExampleSleepScore)};
}

AgentChatSuggestions::AgentChatSuggestions(std::function<void(const QString& prompt)> onChosen, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("agentChatSuggestions"));
  setMaximumWidth(600);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 0, 8, 0);
  column->setSpacing(16);
  QPointer<AgentChatSuggestions> self(this);
  for (const QString& prompt : exampleChatPrompts()) {
    // The callback may remove this widget, so it runs from the event loop. The first check guards
    // the timer's context object, the second the time until it fires.
    auto* label = new chat_parts::PromptLabel(prompt, [self, prompt, onChosen] {
      // After the press has returned.
      if (self) QTimer::singleShot(0, self, [self, prompt, onChosen] { if (self && onChosen) onChosen(prompt); });
    }, this);
    label->setObjectName(QStringLiteral("agentChatSuggestion"));
    label->setOpacity(1.0);
    column->addWidget(label);
  }
}

// The cast relies on each QLabel below this widget being a PromptLabel: a plain label added here
// would need another search.
void AgentChatSuggestions::fade() {
  if (faded_) return;
  faded_ = true;
  for (auto* label : findChildren<QLabel*>()) static_cast<chat_parts::PromptLabel*>(label)->setOpacity(0.0);
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_suggestions.cpp"
