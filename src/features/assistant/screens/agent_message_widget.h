#pragma once

#include "features/assistant/model/agent_records.h"
#include "features/assistant/screens/agent_message_parts.h"
#include "features/assistant/screens/chat_widget_hooks.h"
#include "features/assistant/screens/message_body.h"
#include "features/assistant/screens/rendered_widget_actions.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QHBoxLayout;
class QLabel;
class QTextDocument;
class QTimer;
class QVBoxLayout;
class QVariantAnimation;

namespace vadavuv::assistant {

class AnswerLayout;

// The widget specifications embedded in one chat's messages, by embed id. A message registers the
// ids it shows and releases them when its view goes; an id stays while any message holds it.
class MarkdownWidgetRegistry {
 public:
  void registerWidget(const QString& embedId, const Json& spec, const void* owner);
  void release(const void* owner);
  std::optional<Json> spec(const QString& embedId) const;
  int holders(const QString& embedId) const;

 private:
  struct Entry {
    Json spec;
    std::set<const void*> owners;
  };
  std::map<QString, Entry> entries_;
};

// What a message view asks of its chat.
struct AgentMessageActions {
  std::function<void(const QString& messageId)> retry;
  std::function<void(const QString& messageId)> remove;
  std::function<void(const QString& toolCallId)> approve;
  std::function<void(const QString& toolCallId, std::optional<QString> instructions)> reject;
  std::function<void(const QString& toolCallId)> approveAndDontAskAgain;
  // A question prompt's text for the composer.
  std::function<void(const QString& text)> injectText;
  std::function<void(const QString& messageId, const QString& optionId, const QString& label)> confirm;
  RenderedWidgetActionsConfig widgetActions;
  // The view of a proposed widget, and where its default actions lead (the chat's services).
  ChatWidgetViewFactory widgetView;
  ChatWidgetDestinations widgetDestinations;
  // The chat's embeds, which a later message may name by id; a message without one keeps its own.
  std::shared_ptr<MarkdownWidgetRegistry> embeds;
};

QString toolDisplayName(const QString& toolName);
// A successful dashboard-widget call that made a training-template widget shows its preview.
bool isTemplatePreviewResult(const AgentToolResult& result);
// The preview's widget: the template widget of that id under the title, 4 × 3, the last 30 days.
Json templatePreviewSpec(const QString& widgetId, const QString& title, const QDateTime& now);
// A thinking step's title in the current language, by its status key; the step's own title for
// other keys; empty (not shown) for the heartbeat.
QString localizedThinkingTitle(const ThinkingStep& step);

// The blinking "|" under a text that is still streaming in: it flips every 530 ms and fades
// between shown and hidden in 150 ms.
class StreamingCursor : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBlinkMs = 530;
  static constexpr int kFadeMs = 150;
  StreamingCursor(const QFont& font, const QColor& color, QWidget* parent = nullptr);
  qreal opacity() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont font_;
  QColor color_;
  bool visible_ = true;
  QVariantAnimation* fade_;
};
// JSON as the user reads it: indented by two spaces; a text unchanged; none as "null".
QString formatJsonData(const Json& value);

// One message of the chat. A streamed delta changes only the text of its markdown pieces; the
// rest is rebuilt when its structure changes (a tool result, an approval, a widget). Its parts
// (agent_message_parts.h) keep the state of their own cards.
class AgentMessageWidget : public QWidget {
  Q_OBJECT

 public:
  // `width`: the width the view will have, when known; its texts are laid out at it at once.
  AgentMessageWidget(const AgentMessage& message, const AgentMessageActions* actions, QWidget* parent = nullptr, int width = 0);
  ~AgentMessageWidget() override;

  void setMessage(const AgentMessage& message);
  // Fades the view in over 240 ms (a message first shown while it streams), once.
  void startEntranceFade();
  static constexpr int kEntranceFadeMs = 240;
  // A tool's progress line shows once it has run this long without a result.
  static constexpr int kToolProgressDelayMs = MessageToolProgress::kDelayMs;

 private:
  QString structureKey() const;
  void rebuild();
  void updateTexts();
  QWidget* buildUser(QWidget* parent);
  QWidget* buildAssistant(QWidget* parent);
  // The tool results (but the answer's own), oldest first; then the widgets made for the message.
  bool addToolResultsAndWidgets(QVBoxLayout* column, QWidget* box);
  void addBody(QVBoxLayout* column, QWidget* box);
  QWidget* buildActions(QWidget* parent);
  QWidget* buildThinkingStep(const ThinkingStep& step, bool active, QWidget* parent);
  void endEntranceFade();

  AgentMessage message_;
  // The body's pieces as shown (cut at the bound), for the current message.
  ShownBody shown_;
  MessageViewContext context_;
  MessageEmbeds embeds_;
  MessageToolCards toolCards_;
  MessageAnswerText text_;
  MessageRestOfAnswer rest_;
  MessageToolProgress toolProgress_;
  QVBoxLayout* column_ = nullptr;
  QWidget* content_ = nullptr;
  QString key_;
  bool thinkingExpanded_ = false;
  QVariantAnimation* entranceFade_ = nullptr;
};

}  // namespace vadavuv::assistant
