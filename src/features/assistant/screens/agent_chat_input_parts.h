#pragma once

// The parts of the chat's composer, each with its own state: the send and stop buttons, the row
// of chips (attach, data info, automatic approval, attachments) and the mentions with their list.
#include "features/assistant/model/agent_records.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/mention_parser.h"
#include "features/assistant/screens/mention_text_editing_controller.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QGraphicsOpacityEffect;
class QHBoxLayout;
class QKeyEvent;
class QVariantAnimation;
class QWidget;

namespace vadavuv::ui {
class ButtonBase;
}

namespace vadavuv::assistant {

class MentionSuggestionList;

struct AgentChatInputOptions {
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

// The send slot and the stop button. The slot shows while there is text to send or the assistant
// works; else it fades out and lets taps through. While loading it turns a spinner (unless told
// not to) and the stop button stands beside it.
class ComposerSendButtons {
 public:
  ComposerSendButtons(QWidget* composer, std::function<void()> send, std::function<void()> stop);
  void addTo(QHBoxLayout* row);
  void fit(bool mobile);
  void show(bool canSend, bool hasText, bool loading, bool stoppable);
  // False when it was so already.
  bool setSpinner(bool spinner);

 private:
  ui::ButtonBase* send_ = nullptr;
  ui::ButtonBase* stop_ = nullptr;
  QGraphicsOpacityEffect* opacity_ = nullptr;
  QVariantAnimation* fade_ = nullptr;
  bool slotShown_ = false;
  bool spinner_ = true;
};

// The chips under the field: attach, the data-info lists, the automatic approval's notice and
// one per attachment. They wrap onto more lines as they grow.
class ComposerChips {
 public:
  // `remove`: an attachment chip's remove.
  ComposerChips(QWidget* composer, const AgentChatInputOptions& options, std::function<void(const QString& attachmentId)> remove);
  QWidget* strip() const { return chips_; }
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  void setDataInfo(const QStringList& integrations, const QStringList& sportTypes);
  void setAutoApproval(bool on);
  void rebuild();
  // The row takes the height the chips need.
  void fitRow();

 private:
  void openAttach();

  QWidget* composer_;
  const AgentChatInputOptions& options_;
  std::function<void(const QString&)> remove_;
  QWidget* chips_ = nullptr;
  QWidget* attachChip_ = nullptr;
  std::vector<AgentAttachment> attachments_;
  QStringList integrations_, sportTypes_;
  bool autoApproval_ = false;
};

// With mentions, "@" offers data domains and then their records, in a list over the window; a
// chosen record is written as a token, shown as a chip and attached. Keys stay in the field.
class ComposerMentions {
 public:
  ComposerMentions(QWidget* composer, MentionTextEdit* field, const AgentChatInputOptions& options);
  ~ComposerMentions();
  ComposerMentions(const ComposerMentions&) = delete;
  ComposerMentions& operator=(const ComposerMentions&) = delete;

  bool listOpen() const;
  // Down, up, escape, and "/" completing the one domain offered: true when the key was the list's.
  bool navigate(QKeyEvent* event);
  void chooseHighlighted() { choose(highlighted_); }
  void textChanged();
  void cursorMoved();
  void focusChanged(bool focused);
  // The list follows the field when the window moves or resizes.
  void windowMoved();
  // The text was sent: no tokens, nothing offered.
  void clear();
  // The attachment chip's remove: its token leaves the text too.
  void removeAttachmentAndToken(const QString& attachmentId);

 private:
  void choose(int index);
  void load();
  void reset();
  void applyDomain(const QString& key);
  void selectItem(const search::SearchResult& result);
  void showList();
  void syncAttachmentsWithText();

  QWidget* composer_;
  MentionTextEdit* field_;
  const AgentChatInputOptions& options_;
  std::optional<AgentMentionParseResult> parse_;
  // The offered results (domains or records), the highlighted one.
  std::vector<search::SearchResult> offered_;
  int highlighted_ = 0;
  bool loading_ = false;
  std::optional<QString> offeredKey_;
  LatestAnswer<ChatDomainSearchAnswer> search_;
  bool dismissed_ = false;
  // The tokens in the text, by attachment id.
  std::map<QString, MentionToken> tokens_;
  QPointer<MentionSuggestionList> list_;
  bool applying_ = false;
};

}  // namespace vadavuv::assistant
