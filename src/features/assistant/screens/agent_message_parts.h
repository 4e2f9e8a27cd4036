#pragma once

// The parts one message view is drawn from, each with the state of its own cards: the widgets
// its body embeds, the tool cards (approvals, results, a confirmation), the markdown of the
// answer, the rest of a long answer behind "Show all", and the tool-progress line.
#include "features/assistant/model/agent_records.h"
#include "features/assistant/screens/message_body.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QTextDocument;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace vadavuv::assistant {

class AnswerLayout;
class MarkdownWidgetRegistry;
struct AgentMessageActions;

// What every part reads of its view: the widget (parent of the cards, and the context of their
// deferred clicks, which go with it), the message and its shown body as now, the chat's actions,
// and how to draw the message again once a part's own state changed.
struct MessageViewContext {
  QWidget* view = nullptr;
  const AgentMessage* message = nullptr;
  const ShownBody* shown = nullptr;
  const AgentMessageActions* actions = nullptr;
  std::function<void()> redraw;
};

// The widgets a message shows (embedded in its text, rendered for it, previews), registered in
// the chat under this view. A view of a widget is kept while the message lives, so that a rebuild
// moves it into the new content rather than making it again.
class MessageEmbeds {
 public:
  MessageEmbeds(const MessageViewContext& context, std::shared_ptr<MarkdownWidgetRegistry> registry);
  ~MessageEmbeds();
  MessageEmbeds(const MessageEmbeds&) = delete;
  MessageEmbeds& operator=(const MessageEmbeds&) = delete;

  // Before the content is built again: the views leave it (but those under `kept`, which stays)
  // and this view's registrations are let go.
  void beginRebuild(const QWidget* kept);
  // After: the views the new content did not take go.
  void endRebuild();
  void registerWidget(const QString& embedId, const Json& spec);
  // The view of a widget, or the card saying why it cannot be drawn.
  QWidget* widgetView(const QString& embedId, const std::optional<Json>& spec, QWidget* parent);
  // A widget piece of the body: its view, or the card saying why it cannot be shown.
  QWidget* embeddedWidget(const BodyPiece& piece, QWidget* parent);
  // A question, or the card saying why it cannot be shown.
  QWidget* questionPrompt(const BodyPiece& piece, QWidget* parent);

 private:
  const MessageViewContext& context_;
  // Shared with the chat: the chat's members go before its child messages do.
  std::shared_ptr<MarkdownWidgetRegistry> registry_;
  // Keyed by id and specification.
  std::map<QString, QPointer<QWidget>> views_;
};

// The cards of a message's tool calls: those waiting for the user's decision, the results, and a
// confirmation the backend asks for; what the user folded open, is rejecting or reads as JSON.
class MessageToolCards {
 public:
  MessageToolCards(const MessageViewContext& context, MessageEmbeds& embeds);

  bool awaitsDecision(const PendingToolCall& call) const;
  bool anyAwaitsDecision() const;
  QWidget* approvalCard(QWidget* parent);
  // `index`: the result's place in the message, which keeps its folds.
  QWidget* toolResult(const AgentToolResult& result, int index, QWidget* parent);
  QWidget* confirmation(const Json& request, QWidget* parent);

 private:
  QHBoxLayout* approvalHeader(const std::vector<const PendingToolCall*>& pending, bool open, QWidget* card);
  QWidget* approvalCall(const PendingToolCall& call, bool open, QWidget* parent);
  void addApprovalParameters(QVBoxLayout* callColumn, const PendingToolCall& call, QWidget* callCard);
  void addApprovalButtons(QVBoxLayout* callColumn, const QString& id, bool open, QWidget* callCard);
  void addRejectInstructions(QVBoxLayout* callColumn, const QString& id, QWidget* callCard);
  // A chevron that folds a part of a card open or shut (`folds` keeps which, by `key`); the
  // message is drawn again after the click.
  QWidget* foldButton(std::map<QString, bool>& folds, const QString& key, bool open, const QString& name, const QString& tooltip,
                      QWidget* parent);
  // After the click (the button goes with the redraw): `change`, then the message drawn again.
  void afterClick(std::function<void()> change);

  const MessageViewContext& context_;
  MessageEmbeds& embeds_;
  std::map<QString, bool> expandedCalls_, rejectingCalls_, expandedResults_, expandedQueries_;
  std::map<QString, QString> instructions_;
  // Approval cards showing their parameters as JSON rather than the summary.
  std::map<QString, bool> rawJson_;
};

// The markdown pieces of an answer. A streamed delta changes only their texts; new paragraphs
// are laid out as many as one turn of the event loop takes, the rest in the next.
class MessageAnswerText {
 public:
  explicit MessageAnswerText(const MessageViewContext& context);

  // A new content: no pieces; a fresh turn's worth of text unless one is being continued.
  void clear();
  // A markdown piece of the body in `color`, one body per paragraph while it streams or when it is
  // longer than a turn lays out.
  QWidget* addPiece(const QString& text, const QColor& color, bool streaming, QWidget* parent);
  // The pieces' texts as the shown body has them; the message is drawn again when its pieces no
  // longer match them.
  void update();

 private:
  // A piece: its holder and one body per paragraph (or one for the whole piece).
  struct Piece {
    QPointer<QWidget> holder;
    std::vector<QPointer<QWidget>> bodies;
    QColor color;
    bool split = true;
  };
  QWidget* addBody(Piece& piece, const QString& text);
  // Adds a body while this turn of the event loop has text to lay out left; else leaves it to
  // the next turn (false).
  bool addWithinTurn(Piece& piece, const QString& text);

  static constexpr qsizetype kTextPerTurn = 4 * 1024;
  const MessageViewContext& context_;
  std::vector<Piece> pieces_;
  qsizetype turnText_ = kTextPerTurn;
  bool continuation_ = false;
};

// The text past the shown bound: a notice with "Show all", then, once laid out on a worker, the
// rest whole, added a few pieces a turn. The rest's box outlives a rebuild of the message: a fold
// elsewhere moves it into the new content and it goes on where it was.
class MessageRestOfAnswer {
 public:
  MessageRestOfAnswer(const MessageViewContext& context, MessageEmbeds& embeds);
  ~MessageRestOfAnswer();
  MessageRestOfAnswer(const MessageRestOfAnswer&) = delete;
  MessageRestOfAnswer& operator=(const MessageRestOfAnswer&) = delete;

  // What of this part changes the message's structure.
  QString key() const;
  // Before the content is built again: the rest's box is taken out of it (and returned by it).
  const QWidget* keepAcrossRebuild();
  // After: a box the new content did not take goes.
  void endRebuild();
  QWidget* build(qsizetype hidden, QWidget* parent);
  void updateNotice();

 private:
  void showAll();
  void addPieces();

  static constexpr size_t kPiecesPerTurn = 24;
  const MessageViewContext& context_;
  MessageEmbeds& embeds_;
  // "Show all" pressed; the rest, once its text is laid out: its pieces, each markdown piece with
  // its document.
  bool showAll_ = false;
  bool ready_ = false;
  struct Item {
    BodyPiece piece;
    std::unique_ptr<QTextDocument> document;
  };
  std::vector<Item> items_;
  // Where the rest is shown, and how many of its pieces so far.
  QPointer<QWidget> box_;
  size_t added_ = 0;
  // The rest's layout while it runs; it stops when this view goes.
  std::shared_ptr<AnswerLayout> layout_;
  QPointer<QLabel> notice_;
};

// The running tool's line: shown once the tool has run `kDelayMs` without a result, until it has
// one or another tool runs.
class MessageToolProgress {
 public:
  static constexpr int kDelayMs = 150;
  explicit MessageToolProgress(const MessageViewContext& context);

  // Follows the running tool on a new message value: its wait starts over with a new name.
  void track();
  bool shown() const { return shown_ && context_.message->currentToolName; }
  QWidget* card(QWidget* parent) const;

 private:
  bool hasResultOf(const QString& toolName) const;

  const MessageViewContext& context_;
  bool shown_ = false;
  std::optional<QString> tracked_;
  QTimer* delay_ = nullptr;
};

}  // namespace vadavuv::assistant
