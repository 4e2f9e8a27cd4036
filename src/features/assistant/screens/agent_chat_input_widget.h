#pragma once

#include "features/assistant/model/agent_records.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/mention_parser.h"
#include "features/assistant/screens/mention_text_editing_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QGraphicsOpacityEffect;
class QKeyEvent;
class QVariantAnimation;

namespace vadavuv::ui {
class ButtonBase;
}

namespace vadavuv::assistant {

class MentionTextEdit;
class MentionSuggestionList;

// The chat's composer: a growing text field over a row of chips (attach, data info, automatic
// approval, one per attachment) and a send button. With mentions, "@" offers data domains and
// then their records; a chosen record is written as a token, shown as a chip and attached.
class AgentChatInputWidget : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::function<void(const QString& text)> onSubmit;
    QString hintText;
    std::function<void(const QString& attachmentId)> onRemoveAttachment;
    // Stops the running turn (the stop button shows while loading).
    std::function<void()> onStop;
    // The phone's attach chip: the host opens its picker sheet.
    std::function<void()> onAttachPressed;
    // Records chosen in the desktop's attach popup.
    std::function<void(const std::vector<AgentAttachment>&)> onAttachmentsSelected;
    // Records chosen through mentions.
    std::function<void(const std::vector<AgentAttachment>&)> onAttachmentsAdded;
    std::optional<AgentMentionConfig> mentionConfig;
    // The records the mentions and the desktop's attach popup find; none finds nothing.
    ChatDomainSearch search;
  };

  explicit AgentChatInputWidget(Options options, QWidget* parent = nullptr);
  ~AgentChatInputWidget() override;

  void setEnabledInput(bool enabled);
  void setLoading(bool loading);
  bool isLoading() const { return loading_; }
  // While loading, a spinner in the send button instead of the arrow.
  void setShowLoadingIndicator(bool show);
  // The send slot shows while there is text to send or the assistant works; else it is faded out.
  bool sendSlotShown() const { return sendSlotShown_; }
  double sendSlotOpacity() const;
  void setHintText(const QString& hint);
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  MentionTextEdit* field() const { return field_; }
  QString text() const;
  // Hands the trimmed text on and empties the field, when there is text and input is open.
  void submit();
  // Text from elsewhere (a follow-up question): appended after a space, the caret at the end.
  void injectText(const QString& text);
  // The field takes the keyboard: a chat that opens, or a turn stopped, is typed into next.
  void focusField();
  // The data-info chips' lists (integration names, sport types).
  void setDataInfo(const QStringList& integrations, const QStringList& sportTypes);
  // The setting that approves tool calls without asking: a chip says it is on.
  void setAutoApproval(bool on);

  // Mentions: the offered results (domains or records), the highlighted one, the tokens in the
  // text by attachment id.
  const std::vector<search::SearchResult>& mentionOptions() const { return mentionOptions_; }
  const std::map<QString, MentionToken>& mentionTokens() const { return tokens_; }
  void chooseMention(int index);
  // The attachment chip's remove: its token leaves the text too.
  void removeAttachmentAndToken(const QString& attachmentId);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitChipRow();
  void updateSendState();
  void fitButtons();
  bool handleKey(QKeyEvent* event);
  void loadMentionOptions();
  void resetMention();
  void applyDomain(const QString& key);
  void selectItem(const search::SearchResult& result);
  void showMentionList();
  void syncAttachmentsWithText();
  void rebuildChips();
  void openAttach();

  Options options_;
  MentionTextEdit* field_ = nullptr;
  ui::ButtonBase* send_ = nullptr;
  ui::ButtonBase* stop_ = nullptr;
  QGraphicsOpacityEffect* sendOpacity_ = nullptr;
  QVariantAnimation* sendFade_ = nullptr;
  bool sendSlotShown_ = false;
  bool showLoadingIndicator_ = true;
  QWidget* chips_ = nullptr;
  QWidget* attachChip_ = nullptr;
  std::vector<AgentAttachment> attachments_;
  QStringList integrations_, sportTypes_;
  bool autoApproval_ = false;
  bool enabled_ = true;
  bool loading_ = false;
  // Mentions.
  std::optional<AgentMentionParseResult> parse_;
  std::vector<search::SearchResult> mentionOptions_;
  bool mentionLoading_ = false;
  std::optional<QString> optionsKey_;
  LatestAnswer<ChatDomainSearchAnswer> mentionSearch_;
  int highlighted_ = 0;
  bool mentionDismissed_ = false;
  std::map<QString, MentionToken> tokens_;
  QPointer<MentionSuggestionList> mentionList_;
  bool applying_ = false;
};

}  // namespace vadavuv::assistant
