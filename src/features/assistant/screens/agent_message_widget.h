#pragma once

#include "features/assistant/model/agent_records.h"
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
  bool cursorVisible() const { return visible_; }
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
// rest is rebuilt when its structure changes (a tool result, an approval, a widget).
class AgentMessageWidget : public QWidget {
  Q_OBJECT

 public:
  // `width`: the width the view will have, when known; its texts are laid out at it at once.
  AgentMessageWidget(const AgentMessage& message, const AgentMessageActions* actions, QWidget* parent = nullptr, int width = 0);
  ~AgentMessageWidget() override;

  void setMessage(const AgentMessage& message);
  const AgentMessage& message() const { return message_; }
  // How many times the whole view was rebuilt (a delta alone must not rebuild).
  int rebuildCount() const { return rebuilds_; }
  // Fades the view in over 240 ms (a message first shown while it streams), once.
  void startEntranceFade();
  static constexpr int kEntranceFadeMs = 240;
  // A tool's progress line shows once it has run this long without a result.
  static constexpr int kToolProgressDelayMs = 150;

 private:
  QString structureKey() const;
  void rebuild();
  void updateTexts();
  QWidget* buildUser(QWidget* parent);
  QWidget* buildAssistant(QWidget* parent);
  QWidget* buildWidgetView(const QString& embedId, const std::optional<Json>& spec, QWidget* parent);
  // A widget piece of the body: its view, or the card saying why it cannot be shown.
  QWidget* buildEmbeddedWidget(const BodyPiece& piece, QWidget* parent);
  // The cards drawn in place of what cannot be shown: a widget the text names but nobody
  // registered (or a block that failed), and an embedded piece that failed (its text given).
  static QWidget* widgetParseErrorCard(const QString& id, const QString& error, QWidget* parent);
  static QWidget* embeddedContentErrorCard(const QString& text, QWidget* parent);
  // A question, or the card saying why it cannot be shown.
  QWidget* buildQuestionPrompt(const BodyPiece& piece, QWidget* parent);
  bool awaitsDecision(const PendingToolCall& call) const;
  QWidget* buildApprovalCard(QWidget* parent);
  QHBoxLayout* buildApprovalHeader(const std::vector<const PendingToolCall*>& pending, bool open, QWidget* card);
  QWidget* buildApprovalCall(const PendingToolCall& call, bool open, QWidget* parent);
  void addApprovalParameters(QVBoxLayout* callColumn, const PendingToolCall& call, QWidget* callCard);
  void addApprovalButtons(QVBoxLayout* callColumn, const QString& id, bool open, QWidget* callCard);
  void addRejectInstructions(QVBoxLayout* callColumn, const QString& id, QWidget* callCard);
  QWidget* buildToolResult(const AgentToolResult& result, int index, QWidget* parent);
  QWidget* buildActions(QWidget* parent);
  QWidget* buildToolProgress(QWidget* parent);
  // A chevron that folds a part of the message open or shut (`folds` keeps which, by `key`); the
  // message is drawn again after the click.
  QWidget* foldButton(std::map<QString, bool> AgentMessageWidget::*folds, const QString& key, bool open,
                      const QString& name, const QString& tooltip, QWidget* parent);
  QWidget* buildQueryDetails(const Json& metadata, QWidget* parent);
  QWidget* buildConfirmation(const Json& request, QWidget* parent);
  QWidget* buildThinkingStep(const ThinkingStep& step, bool active, QWidget* parent);
  // What stands for the text past the shown bound: a notice with "Show all", then the rest.
  QWidget* buildHiddenText(qsizetype hidden, QWidget* parent);
  // The stream's error under the answer: an icon and its words in the error colour.
  QWidget* buildStreamError(const QString& error, QWidget* parent);
  void showAllText();
  void endEntranceFade();
  bool hasResultOf(const QString& toolName) const;
  // Follows the running tool on a new message value: its wait starts over with a new name.
  void trackToolProgress();

  AgentMessage message_;
  const AgentMessageActions* actions_;
  // Shared with the chat: the chat's members go before its child messages do.
  std::shared_ptr<MarkdownWidgetRegistry> embeds_;
  // The body's pieces as shown (cut at the bound), for the current message.
  ShownBody shown_;
  QVBoxLayout* column_ = nullptr;
  QWidget* content_ = nullptr;
  QString key_;
  int rebuilds_ = 0;
  // Each markdown piece: its holder and one body per paragraph.
  struct MarkdownPiece {
    QPointer<QWidget> holder;
    std::vector<QPointer<QWidget>> bodies;
    QColor color;
    // One body per paragraph (while streaming) or one for the whole piece.
    bool split = true;
  };
  std::vector<MarkdownPiece> markdownPieces_;
  QWidget* addMarkdownBody(MarkdownPiece& piece, const QString& text);
  // Adds a body while this turn of the event loop has text to lay out left; else leaves it to
  // the next turn (false).
  bool addWithinTurn(MarkdownPiece& piece, const QString& text);
  static constexpr qsizetype kTextPerTurn = 4 * 1024;
  qsizetype turnText_ = kTextPerTurn;
  bool continuation_ = false;
  // Views of embedded widgets, kept for the life of this view (keyed by id and specification).
  std::map<QString, QPointer<QWidget>> embedViews_;
  std::map<QString, bool> expandedCalls_, rejectingCalls_, expandedResults_, expandedQueries_;
  std::map<QString, QString> instructions_;
  // Approval cards showing their parameters as JSON rather than the summary.
  std::map<QString, bool> rawJson_;
  bool thinkingExpanded_ = false;
  // "Show all" pressed; the rest of the body, once its text is laid out on a worker: its pieces,
  // each markdown piece with its document.
  bool showAll_ = false;
  struct RestItem {
    BodyPiece piece;
    std::unique_ptr<QTextDocument> document;
  };
  std::vector<RestItem> rest_;
  bool restReady_ = false;
  // Where the rest is shown, and how many of its pieces so far: a few per turn of the event loop.
  QPointer<QWidget> restBox_;
  size_t restAdded_ = 0;
  static constexpr size_t kRestPiecesPerTurn = 24;
  void addRestPieces();
  // The rest's layout while it runs; it stops when this view goes.
  std::shared_ptr<AnswerLayout> restLayout_;
  QPointer<QLabel> hiddenNotice_;
  QVariantAnimation* entranceFade_ = nullptr;
  bool showToolProgress_ = false;
  std::optional<QString> trackedToolName_;
  QTimer* toolProgressDelay_ = nullptr;
};

}  // namespace vadavuv::assistant
