#pragma once

#include "features/assistant/screens/agent_chat_input_parts.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QKeyEvent;

namespace vadavuv::assistant {

// The chat's composer: a growing text field over a row of chips (attach, data info, automatic
// approval, one per attachment) and a send button. With mentions, "@" offers data domains and
// then their records; a chosen record is written as a token, shown as a chip and attached. Its
// parts (agent_chat_input_parts.h) keep their own state.
class AgentChatInputWidget : public QWidget {
  Q_OBJECT

 public:
  using Options = AgentChatInputOptions;

  explicit AgentChatInputWidget(Options options, QWidget* parent = nullptr);
  ~AgentChatInputWidget() override;

  void setEnabledInput(bool enabled);
  void setLoading(bool loading);
  // While loading, a spinner in the send button instead of the arrow.
  void setShowLoadingIndicator(bool show);
  void setHintText(const QString& hint);
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  // Hands the text on and empties the field, when there is text and input is open.
  void submit();
  // Text from elsewhere (a follow-up question): appended after a space, the caret at the end.
  void injectText(const QString& text);
  // The field takes the keyboard: a chat that opens, or a turn stopped, is typed into next.
  void focusField();
  // The data-info chips' lists (integration names, sport types).
  void setDataInfo(const QStringList& integrations, const QStringList& sportTypes);
  // The setting that approves tool calls without asking: a chip says it is on.
  void setAutoApproval(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateSendState();
  bool handleKey(QKeyEvent* event);

  Options options_;
  MentionTextEdit* field_ = nullptr;
  ComposerChips chips_;
  ComposerSendButtons buttons_;
  ComposerMentions mentions_;
  bool enabled_ = true;
  bool loading_ = false;
};

}  // namespace vadavuv::assistant
