#pragma once

#include "features/assistant/model/agent_records.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QVBoxLayout;

namespace vadavuv::assistant {

// A button under every widget the assistant shows in the chat ("Add to dashboard").
struct RenderedWidgetAction {
  QString id;
  QString tooltip;
  std::function<void(const Json& widget)> onPressed;
};

// Builds the view of a widget specification (the dashboards' tile content); the application fills
// it in. Without one the chat shows a card naming the widget.
using ChatWidgetViewFactory = std::function<QWidget*(const Json& spec, QWidget* parent)>;
void setChatWidgetViewFactory(ChatWidgetViewFactory factory);

// The widget specifications embedded in assistant messages, by embed id. A message registers the
// ids it shows and releases them when its view goes; an id stays while any message holds it.
class MarkdownWidgetRegistry {
 public:
  static MarkdownWidgetRegistry& instance();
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
  std::vector<RenderedWidgetAction> widgetActions;
};

QString toolDisplayName(const QString& toolName);
// JSON as the user reads it: indented by two spaces; a text unchanged; none as "null".
QString formatJsonData(const Json& value);

// One message of the chat. A streamed delta changes only the text of its markdown pieces; the
// rest is rebuilt when its structure changes (a tool result, an approval, a widget).
class AgentMessageWidget : public QWidget {
  Q_OBJECT

 public:
  AgentMessageWidget(const AgentMessage& message, const AgentMessageActions* actions, QWidget* parent = nullptr);
  ~AgentMessageWidget() override;

  void setMessage(const AgentMessage& message);
  const AgentMessage& message() const { return message_; }
  // How many times the whole view was rebuilt (a delta alone must not rebuild).
  int rebuildCount() const { return rebuilds_; }

 private:
  QString structureKey() const;
  void rebuild();
  void updateTexts();
  QWidget* buildUser(QWidget* parent);
  QWidget* buildAssistant(QWidget* parent);
  QWidget* buildWidgetView(const QString& embedId, const std::optional<Json>& spec, QWidget* parent);
  QWidget* buildApprovalCard(QWidget* parent);
  QWidget* buildToolResult(const AgentToolResult& result, int index, QWidget* parent);
  QWidget* buildActions(QWidget* parent);
  QWidget* buildConfirmation(const Json& request, QWidget* parent);

  AgentMessage message_;
  const AgentMessageActions* actions_;
  QVBoxLayout* column_ = nullptr;
  QWidget* content_ = nullptr;
  QString key_;
  int rebuilds_ = 0;
  // Each markdown piece: its holder and one body per paragraph.
  struct MarkdownPiece {
    QPointer<QWidget> holder;
    std::vector<QPointer<QWidget>> bodies;
    QColor color;
  };
  std::vector<MarkdownPiece> markdownPieces_;
  QWidget* addMarkdownBody(MarkdownPiece& piece, const QString& text);
  // Views of embedded widgets, kept for the life of this view (keyed by id and specification).
  std::map<QString, QPointer<QWidget>> embedViews_;
  std::map<QString, bool> expandedCalls_, rejectingCalls_, expandedResults_;
  std::map<QString, QString> instructions_;
};

}  // namespace vadavuv::assistant
