/*
 * Builds and refreshes the view of one chat message: a right-aligned bubble for the user's own, or
 * a column of tool cards, body pieces, errors and buttons for the rest. setMessage stores the new
 * message, cuts its shown body again and compares a structure key; an equal key leads to a change
 * of texts in place, a different one to a full rebuild. A rebuild lifts the embedded cards out of
 * the old content before deleting it, then sets them into the new one. The helper objects share
 * one context that points at this widget's message and shown body, so both are assigned in place
 * and keep their addresses.
 */
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/screens/chat_spinner.h"

#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/answer_layout.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/embedded_content.h"
#include "features/assistant/screens/query_parameter_visualizer.h"

#include "common_components/ai/skeleton_shimmer.h"
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include "l10n/app_localizations.h"
#include "l10n/number_format.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/laid_out_markdown.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QTextLayout>
#include <QVariantAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::assistant {

QString localizedThinkingTitle(const ThinkingStep& step) {
  using l10n::ChatText;
  // Built once, on the first call, so it holds text keys; uiText turns a key into words at each
  // call and so follows a change of language.
  static const std::map<QString, ChatText> keys = {
      {QStringLiteral("reasoning.getting_started"), ChatText::reasoningGettingStarted},
      {QStringLiteral("reasoning.complex"), ChatText::reasoningComplex},
      {QStringLiteral("reasoning.working"), ChatText::reasoningWorking},
      {QStringLiteral("planning.start"), ChatText::planningStart},
      {QStringLiteral("planning.analyzing"), ChatText::planningAnalyzing},
      {QStringLiteral("planning.tool_call"), ChatText::planningToolCall},
      {QStringLiteral("planning.validating"), ChatText::planningValidating},
      {QStringLiteral("execution.start"), ChatText::executionStart},
      {QStringLiteral("execution.analyzing"), ChatText::executionAnalyzing},
  };
  if (!step.statusKey) return step.title;
  // Must come before the lookup: the heartbeat has no entry in the map and would otherwise fall
  // back to the step's own title. buildThinkingStep takes the empty title as a sign to draw no
  // card.
  if (*step.statusKey == QLatin1String("planning.heartbeat")) return {};
  const auto it = keys.find(*step.statusKey);
  return it == keys.end() ? step.title : l10n::uiText(it->second);
}

QString toolDisplayName(const QString& toolName) {
  // Keys, not texts: the language is read at each call. Only the "_tool" forms have a name of
  // their own; the registry's short names read as themselves in capitals.
  static const std::map<QString, l10n::TextKey> names = {
      {QStringLiteral("vadavuv_query_tool"), l10n::ChatText::chatToolDataQuery},
      {QStringLiteral("get_users_sport_types_tool"), l10n::ChatText::chatToolSportTypes},
      {QStringLiteral("sqlite_query_tool"), l10n::ChatText::chatToolDatabaseQuery},
      {QStringLiteral("show_widget_tool"), l10n::ChatText::chatToolShowWidget},
      {QStringLiteral("create_training_template_tool"), l10n::ChatText::chatToolCreateTemplate},
      {QStringLiteral("schedule_training_session_tool"), l10n::ChatText::chatToolSchedule},
  };
  // Only the lookup ignores case: "SQLite_Query_Tool" finds the entry for "sqlite_query_tool". The
  // fallback below starts from the name as given.
  const QString name = toolName.toLower();
  if (const auto it = names.find(name); it != names.end()) return l10n::uiText(it->second);
  // Otherwise the name itself: "create_or_update_widget" reads "CREATE OR UPDATE WIDGET".
  if (toolName.trimmed().isEmpty()) return l10n::uiText(l10n::ChatText::chatToolUnknown);
  // Works on a copy, because replace changes the string it is called on and the parameter is
  // const.
  return QString(toolName).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

QString formatJsonData(const Json& value) {
  // An explicit answer for a null value; the same word stands for a value that cannot be written
  // out.
  if (value.is_null()) return QStringLiteral("null");
  // A string is returned raw. Through dump it would gain quotes and escapes, so a line break in it
  // would read as a backslash and an n.
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  try {
    // With ensure_ascii off, letters outside ASCII stay readable. The replace handler puts a
    // replacement character where bytes are not valid UTF-8; the default handler would throw
    // there.
    return QString::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace));
  } catch (const std::exception&) {
    return QStringLiteral("null");
  }
}

namespace {

// The stream's error under the answer: an icon and its words in the error colour.
QWidget* streamErrorRow(const QString& error, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("agentChatStreamError"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  // An icon, not the emoji: the app's fonts draw that as a box.
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::circleAlert, 16, row);
  icon->setObjectName(QStringLiteral("agentChatStreamErrorIcon"));
  icon->setColor(theme.colorScheme.error);
  // Aligned to the top, so the icon stays beside the first line when a long error wraps.
  layout->addWidget(icon, 0, Qt::AlignTop);
  auto* text = chat_parts::selectableLabel(error, theme.bodyMedium, theme.colorScheme.error, row);
  text->setObjectName(QStringLiteral("agentChatStreamErrorText"));
  // The stretch of 1 gives the words all the width the icon leaves.
  layout->addWidget(text, 1, Qt::AlignTop);
  return row;
}

}  // namespace

// The fields are initialised in the order the header declares them, and that order matters: the
// body is cut from message_, the context takes the addresses of both, and the parts are built from
// the context. The context's callback lets a part ask for a full rebuild. `actions` may be null;
// the embeds then get no shared registry and make their own.
AgentMessageWidget::AgentMessageWidget(const AgentMessage& message, const AgentMessageActions* actions, QWidget* parent, int width)
    : QWidget(parent),
      message_(message),
      shown_(shownBody(message_)),
      context_{this, &message_, &shown_, actions, [this] { rebuild(); }},
      embeds_(context_, actions ? actions->embeds : nullptr),
      toolCards_(context_, embeds_),
      text_(context_),
      rest_(context_, embeds_),
      toolProgress_(context_) {
  // A text laid out at a guessed width is laid out again at the real one: twice the work.
  if (width > 0) resize(width, 1);
  setObjectName(QStringLiteral("agentChatMessage_") + message.id);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // A vertical policy of Minimum makes the size hint the least height, so a surrounding layout may
  // stretch the message but not squeeze its text.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  // Comes last, since it needs the column and the finished parts.
  rebuild();
}

// The parts are destroyed before the QWidget base deletes the child widgets, so the embeds give up
// their registrations while the views still exist.
AgentMessageWidget::~AgentMessageWidget() = default;

// Sums up, as one string, what calls for new widgets when it changes. While the string stays
// equal, setMessage only refreshes texts. Something that a build method reads but this key omits
// is redrawn only with the next rebuild, unless updateTexts covers it, so new structural fields
// belong here.
QString AgentMessageWidget::structureKey() const {
  QStringList parts;
  parts << QString::number(int(message_.type)) << QString::number(int(message_.status))
        << QString::number(chat_parts::isStreamingNow(message_)) << QString::number(message_.toolResults.size())
        << QString::number(message_.assistantContentBlocks.size()) << QString::number(message_.attachments.size())
        << message_.currentToolName.value_or(QString()) << message_.currentToolMessage.value_or(QString())
        << QString::number(message_.planSteps.size()) << QString::number(message_.renderedWidgets.size())
        << QString::number(toolProgress_.shown());
  // The status goes in beside the id: an approved call leaves the number of calls as it was but
  // still needs its card redrawn.
  for (const auto& call : message_.pendingToolCalls) parts << call.id << QString::number(int(call.status));
  if (const ThinkingStep* step = chat_parts::shownThinkingStep(message_)) {
    // The streaming flag is part of the step because it chooses between the spinner and the still
    // icon in buildThinkingStep.
    parts << step->title << step->content.value_or(QString()) << step->statusKey.value_or(QString())
          << QString::number(message_.isStreaming);
  }
  if (message_.confirmationRequest) parts << QString::fromStdString(message_.confirmationRequest->dump());
  parts << message_.shownError().value_or(QString());
  // The embedded pieces in order; the markdown between them only by count.
  if (message_.type != AgentMessageType::user) {
    const ShownBody& shown = shown_;
    // Only whether the text is cut: a delta past the cut changes no view but the notice.
    parts << QString::number(shown.hidden > 0) << rest_.key();
    for (const auto& piece : shown.pieces) {
      // A markdown piece adds nothing but its kind. Text that grows within a piece keeps the key;
      // a further piece adds an entry and changes it.
      parts << QString::number(int(piece.kind));
      if (piece.kind != BodyPiece::Kind::markdown) {
        // The whole specification is included, so an embed whose object arrives or changes later
        // gets a new card even though its id is the same.
        parts << piece.widgetId << (piece.spec ? QString::fromStdString(piece.spec->dump()) : QString()) << piece.error.value_or(QString())
              << piece.text << piece.prompt << piece.questionId << QString::number(piece.fromBlock);
        if (piece.padding) {
          parts << QStringLiteral("%1 %2 %3 %4").arg(piece.padding->left).arg(piece.padding->top).arg(piece.padding->right).arg(piece.padding->bottom);
        }
      }
    }
  } else {
    // The user's text sits in a plain label that updateTexts does not reach, so a change to it has
    // to force a rebuild.
    parts << message_.content;
  }
  // The separator is a control character, which keeps neighbouring parts apart: "ab" and "c" do
  // not give the same key as "a" and "bc".
  return parts.join(QChar(0x1F));
}

void AgentMessageWidget::setMessage(const AgentMessage& message) {
  // A repeated, identical message costs one comparison and leaves the widgets untouched.
  if (message == message_) return;
  message_ = message;
  // Has to run before the keys are compared, because the key includes whether the progress line is
  // shown.
  toolProgress_.track();
  // Cut once per change: the key, the texts and a rebuild all read it.
  shown_ = shownBody(message_);
  // A finished message is shown without the fade.
  if (!chat_parts::isStreamingNow(message_) && graphicsEffect()) endEntranceFade();
  // key_ describes the content as last built. A streamed delta that only lengthens a text normally
  // ends here, which keeps the cards, and a selection in them, as they are.
  if (structureKey() == key_) {
    updateTexts();
    return;
  }
  rebuild();
}

// Valid only while the structure key is unchanged: the pieces on screen then still match those of
// shown_ in number and order.
void AgentMessageWidget::updateTexts() {
  rest_.updateNotice();
  text_.update();
}

// Replaces the whole content widget. It deletes the buttons inside it as well, so a click handler
// must not call this directly but only after the click has been handled.
void AgentMessageWidget::rebuild() {
  key_ = structureKey();
  // Embedded views and the rest of a long answer survive the rebuild: they move into the new
  // content.
  const QWidget* kept = rest_.keepAcrossRebuild();
  // Must precede the deletion below. An embedded card is a child of the old content and would be
  // deleted along with it if it were not detached first.
  embeds_.beginRebuild(kept);
  if (content_) {
    column_->removeWidget(content_);
    delete content_;
  }
  // Starts the text pieces from nothing, since their old labels went with the content; addBody
  // then adds the new ones in order.
  text_.clear();
  content_ = message_.type == AgentMessageType::user ? buildUser(this) : buildAssistant(this);
  column_->addWidget(content_);
  // A child made under a parent that is already visible starts hidden in Qt, so the new content is
  // shown explicitly.
  content_->show();
  // Only now is it known which detached cards the new content took back; the others are deleted
  // here.
  embeds_.endRebuild();
  rest_.endRebuild();
}

// Returns one widget that holds the bubble's row and, below it, the buttons.
QWidget* AgentMessageWidget::buildUser(QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* row = new QWidget(parent);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  // The stretch takes the free space on the left and so pushes the bubble to the right.
  rowLayout->addStretch(1);
  auto* bubble = new chat_parts::Bubble(theme.colorScheme.primaryContainer, row);
  bubble->setObjectName(QStringLiteral("agentChatUserMessage"));
  // Maximum makes the width hint an upper limit: a short text gets a narrow bubble rather than one
  // across the chat.
  bubble->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(bubble);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(4);
  auto* label = chat_parts::selectableLabel(withVisibleDirectionControls(message_.content), theme.bodyMedium, theme.colorScheme.onPrimaryContainer, bubble);
  label->setObjectName(QStringLiteral("agentChatUserText"));
  column->addWidget(label);
  if (!message_.attachments.empty()) {
    auto* chips = new QWidget(bubble);
    auto* flow = new ui::FlowLayout(chips, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& attachment : message_.attachments) {
      auto* chip = new AgentAttachmentChip(attachment, {}, true, std::nullopt, chips);
      chip->setObjectName(QStringLiteral("agentChatMessageAttachment"));
      flow->addWidget(chip);
    }
    column->addWidget(chips);
  }
  rowLayout->addWidget(bubble);
  auto* outer = new QWidget(parent);
  auto* outerColumn = new QVBoxLayout(outer);
  outerColumn->setContentsMargins(0, 0, 0, 0);
  outerColumn->setSpacing(2);
  // The row was created under `parent`; adding it to this layout moves it under `outer`, so
  // deleting the returned widget removes everything.
  outerColumn->addWidget(row);
  outerColumn->addWidget(buildActions(outer), 0, Qt::AlignRight);
  return outer;
}

// Returns null when the step has no title to show, so the caller must test the result before
// adding it to a layout.
QWidget* AgentMessageWidget::buildThinkingStep(const ThinkingStep& step, bool active, QWidget* parent) {
  const QString title = localizedThinkingTitle(step);
  if (title.isEmpty()) return nullptr;
  const auto& theme = ui::currentTheme();
  auto* card = new chat_parts::Bubble(theme.colorScheme.surfaceContainerLow, parent, theme.colorScheme.outlineVariant);
  card->setObjectName(QStringLiteral("agentChatThinkingStep"));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(8);
  auto* mark = new QWidget(card);
  // The same 20 by 20 box holds the spinner or the 16 pixel icon, so the texts do not shift when
  // the step stops being active.
  mark->setFixedSize(20, 20);
  auto* markLayout = new QHBoxLayout(mark);
  markLayout->setContentsMargins(0, 0, 0, 0);
  if (active) {
    markLayout->addWidget(new ChatSpinner(QStringLiteral("agentChatSpinner"), mark), 0, Qt::AlignCenter);
  } else {
    auto* icon = new ui::VadavuvIcon(ui::LucideIcon::sparkles, 16, mark);
    icon->setObjectName(QStringLiteral("agentChatThinkingIcon"));
    icon->setColor(chat_parts::accent());
    markLayout->addWidget(icon, 0, Qt::AlignCenter);
  }
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* titleLabel = chat_parts::selectableLabel(title, theme.bodyMedium, ui::withOpacity(theme.colorScheme.onSurface, 0.9), card);
  titleLabel->setObjectName(QStringLiteral("agentChatThinkingTitle"));
  texts->addWidget(titleLabel);
  // Trimmed first, so content made only of spaces or line breaks gives neither a details label nor
  // a toggle.
  const QString content = step.content.value_or(QString()).trimmed();
  if (!content.isEmpty()) {
    // Three lines; the rest on request.
    auto* details = new chat_parts::LineLimitedLabel(content, 3, card);
    details->setObjectName(QStringLiteral("agentChatThinkingContent"));
    details->setFont(theme.bodySmall.font());
    QPalette palette = details->palette();
    palette.setColor(QPalette::WindowText, ui::withOpacity(theme.colorScheme.onSurface, 0.6));
    details->setPalette(palette);
    // The flag lives in the message widget, not in the label, so an opened step stays open when a
    // rebuild replaces the card.
    details->setExpanded(thinkingExpanded_);
    texts->addWidget(details);
    auto* toggle = new ui::VadavuvTextButton(l10n::uiText(thinkingExpanded_ ? l10n::ChatText::showLess : l10n::ChatText::showMore), card);
    toggle->setObjectName(QStringLiteral("agentChatThinkingToggle"));
    toggle->setOnPressed([this] {
      // Put off until the click has been handled, because rebuild deletes the very button that is
      // being pressed. With `this` as context the call is dropped if the message goes first.
      QTimer::singleShot(0, this, [this] {
        thinkingExpanded_ = !thinkingExpanded_;
        rebuild();
      });
    });
    // Offered only when there is more than three lines hold.
    const int textWidth = std::max(100, width() - 12 - 12 - 20 - 8);
    // The margins (12 + 12), the mark (20) and the gap (8) take 52 pixels: a message 600 wide
    // leaves 548 for the text, and one 120 wide is measured at the floor of 100. An expanded text
    // is not cut, so the first test keeps the button there to fold it again.
    toggle->setVisible(thinkingExpanded_ || details->wouldCut(textWidth));
    texts->addWidget(toggle, 0, Qt::AlignLeft);
  }
  row->addLayout(texts, 1);
  return card;
}

void AgentMessageWidget::startEntranceFade() {
  // The pointer is not cleared when the fade ends, so it also records that the fade has run; later
  // calls do nothing.
  if (entranceFade_) return;
  auto* effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(0.0);
  setGraphicsEffect(effect);
  entranceFade_ = new QVariantAnimation(this);
  entranceFade_->setObjectName(QStringLiteral("agentChatEntranceFade"));
  entranceFade_->setDuration(kEntranceFadeMs);
  entranceFade_->setStartValue(0.0);
  entranceFade_->setEndValue(1.0);
  entranceFade_->setEasingCurve(QEasingCurve::OutCubic);
  // The lambda holds the bare pointer to the effect. That works because endEntranceFade stops the
  // animation in the same call that removes the effect, so no later value reaches it.
  connect(entranceFade_, &QVariantAnimation::valueChanged, this, [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
  // Done, the view paints without the effect again.
  connect(entranceFade_, &QVariantAnimation::finished, this, [this] { endEntranceFade(); });
  entranceFade_->start();
}

// Reached from two sides: the animation's own end, and setMessage when the message stops streaming
// in the middle of the fade.
void AgentMessageWidget::endEntranceFade() {
  // Qt deletes the installed effect when it is replaced by null, so it needs no delete of its own.
  if (graphicsEffect()) setGraphicsEffect(nullptr);
  if (entranceFade_) entranceFade_->stop();
}

// Adds the parts from top to bottom: name, pending approval, tool results and widgets, body,
// progress line or placeholder, confirmation, buttons. The order of the calls is the order on
// screen.
QWidget* AgentMessageWidget::buildAssistant(QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* box = new QWidget(parent);
  box->setObjectName(message_.type == AgentMessageType::error ? QStringLiteral("agentChatErrorMessage")
                                                               : QStringLiteral("agentChatAssistantMessage"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* name = chat_parts::selectableLabel(QStringLiteral("vadavuv.ai"), theme.labelMedium, chat_parts::accent(), box);
  name->setObjectName(QStringLiteral("agentChatAssistantName"));
  column->addWidget(name);
  // What waits for the user's decision comes before the body.
  if (toolCards_.anyAwaitsDecision()) {
    column->addWidget(toolCards_.approvalCard(box));
    column->addSpacing(8);
  }
  const bool streaming = chat_parts::isStreamingNow(message_);
  // Has to come before addBody for more than the layout: it registers the rendered widgets, and a
  // body piece that gives only an id looks its specification up in that registry.
  const bool results = addToolResultsAndWidgets(column, box);
  addBody(column, box);
  const auto& pieces = shown_.pieces;
  if (toolProgress_.shown()) {
    // The progress line and the grey placeholder exclude each other; a tool at work is already a
    // sign of life.
    column->addWidget(toolProgress_.card(box));
  } else if (pieces.empty() && message_.content.isEmpty() && !results && !chat_parts::shownThinkingStep(message_) &&
             message_.renderedWidgets.empty() &&
             (message_.status == AgentMessageStatus::sending || message_.status == AgentMessageStatus::processing ||
              message_.status == AgentMessageStatus::streaming || message_.status == AgentMessageStatus::toolProgress)) {
    // Nothing to show yet while the answer is on its way, not even a tool at work: the grey
    // placeholder.
    column->addWidget(new ui::components::SkeletonShimmer(box));
  }
  if (message_.confirmationRequest && message_.confirmationRequest->is_object()) {
    column->addWidget(toolCards_.confirmation(*message_.confirmationRequest, box));
  }
  // Left out while the text streams. The streaming state is part of the structure key, so the end
  // of the stream triggers the rebuild that adds the buttons.
  if (!streaming) column->addWidget(buildActions(box), 0, Qt::AlignLeft);
  return box;
}

// Returns whether a tool result other than "message" was drawn. Thinking steps and widgets do not
// count; buildAssistant tests for the step and the rendered widgets itself before it shows the
// placeholder.
bool AgentMessageWidget::addToolResultsAndWidgets(QVBoxLayout* column, QWidget* box) {
  // Tool results first (a "message" result is the answer itself), oldest first.
  std::vector<size_t> results;
  // Collects positions rather than copies, because toolResult is also given the result's place in
  // the message's own list, and sorting must not change that number.
  for (size_t i = 0; i < message_.toolResults.size(); ++i) {
    if (message_.toolResults[i].toolName != QLatin1String("message")) results.push_back(i);
  }
  // Stable, so results with the same time keep their order in the message: times 30, 10, 10 at
  // positions 0, 1, 2 are drawn as 1, 2, 0.
  std::stable_sort(results.begin(), results.end(), [this](size_t a, size_t b) {
    return message_.toolResults[a].timestamp.microseconds() < message_.toolResults[b].timestamp.microseconds();
  });
  for (const size_t i : results) column->addWidget(toolCards_.toolResult(message_.toolResults[i], int(i), box));
  if (const ThinkingStep* step = chat_parts::shownThinkingStep(message_)) {
    // Null for a heartbeat step, which then takes no place in the column.
    if (QWidget* thinking = buildThinkingStep(*step, message_.isStreaming, box)) column->addWidget(thinking);
  }
  // The plan stands over the composer (the chat's plan card), not in the message.
  // Widgets the show-widget tool built for this message while the chat is open.
  for (const auto& rendered : message_.renderedWidgets) {
    // Registered under its id so that the body, or a later message that shares the registry, can
    // refer to it without repeating the specification.
    embeds_.registerWidget(rendered.widgetId, rendered.vadavuvWidget);
    column->addWidget(embeds_.widgetView(rendered.widgetId, rendered.vadavuvWidget, box));
  }
  // Widgets that the widget tool showed, from its calls' arguments.
  for (const auto& result : message_.toolResults) {
    if (!result.arguments) continue;
    if (const auto w = result.arguments->find("vadavuv_widget"); w != result.arguments->end() && w->is_object()) {
      // The card's id is the widget's own "id", or else the call's id, or else the tool's name. A
      // widget without an id from call "c7" is thus known as "c7".
      column->addWidget(embeds_.widgetView(jsonString(*w, "id").isEmpty() ? result.toolCallId.value_or(result.toolName) : jsonString(*w, "id"), *w, box));
    }
  }
  return !results.empty();
}

// The text with its embedded widgets and questions, or the structured blocks, in their order; what
// is past the bound; the stream's error; the caret while it streams.
void AgentMessageWidget::addBody(QVBoxLayout* column, QWidget* box) {
  const auto& theme = ui::currentTheme();
  const bool streaming = chat_parts::isStreamingNow(message_);
  // A failed message shows its whole text in the error colour, even the part that arrived before
  // the failure.
  const QColor textColor = message_.type == AgentMessageType::error || message_.status == AgentMessageStatus::failed
                               ? theme.colorScheme.error
                               : theme.colorScheme.onSurface;
  for (const auto& piece : shown_.pieces) {
    switch (piece.kind) {
      case BodyPiece::Kind::markdown:
        // Pieces are added in body order, on which the later text updates depend.
        column->addWidget(text_.addPiece(piece.text, textColor, streaming, box));
        break;
      case BodyPiece::Kind::widget:
        column->addWidget(embeds_.embeddedWidget(piece, box));
        break;
      case BodyPiece::Kind::question:
        column->addWidget(embeds_.questionPrompt(piece, box));
        break;
    }
  }
  if (shown_.hidden > 0) column->addWidget(rest_.build(shown_.hidden, box));
  if (const auto error = message_.shownError()) column->addWidget(streamErrorRow(*error, box));
  // The caret needs some text to stand under; before the first piece arrives, the placeholder or a
  // progress line shows the activity instead.
  if (streaming && !shown_.pieces.empty()) {
    // Takes the font of the markdown body, so the caret is as tall as the text it follows.
    column->addWidget(new StreamingCursor(ui::createVadavuvMarkdownStyleSheet().body, textColor, box), 0, Qt::AlignLeft);
  }
}

QWidget* AgentMessageWidget::buildActions(QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("agentChatMessageActions"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // Turns null when the view is deleted, which lets the handlers test for it instead of holding a
  // bare `this`.
  QPointer<AgentMessageWidget> self(this);
  auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 13, true, row);
  copy->setObjectName(QStringLiteral("agentChatCopyMessage"));
  copy->setTooltipText(l10n::uiText(l10n::ChatText::chatCopyMessage));
  const QString text = message_.summaryText();
  copy->setOnPressed([self, text] {
    // The copying does not depend on the view; only the notice needs a living widget to appear on.
    chat_parts::copyToClipboard(text);
    if (self) ui::showVadavuvSuccessSnackbar(self, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::ChatText::chatMessageCopied));
  });
  layout->addWidget(copy);
  const AgentMessageActions* actions = context_.actions;
  const QString id = message_.id;
  // An answer can be retried only after it failed; the user's own message can be retried at any
  // time.
  if (message_.type == AgentMessageType::user || message_.status == AgentMessageStatus::failed) {
    auto* retry = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 13, true, row);
    retry->setObjectName(QStringLiteral("agentChatRetry"));
    retry->setTooltipText(l10n::uiText(l10n::ChatText::chatRetryMessage));
    retry->setOnPressed([self, actions, id] {
      // Runs after the click, since a retry may change the chat and delete this button. The id is
      // captured by value, while `actions` is a borrowed pointer that has to outlive the view.
      QTimer::singleShot(0, self, [actions, id] {
        if (actions && actions->retry) actions->retry(id);
      });
    });
    layout->addWidget(retry);
  }
  auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 13, true, row);
  remove->setObjectName(QStringLiteral("agentChatDelete"));
  remove->setTooltipText(l10n::uiText(l10n::ChatText::chatDeleteMessage));
  remove->setOnPressed([self, actions, id] {
    // Put off for the same reason: removing the message may delete the view from inside its own
    // button's handler.
    QTimer::singleShot(0, self, [actions, id] {
      if (actions && actions->remove) actions->remove(id);
    });
  });
  layout->addWidget(remove);
  if (message_.processingTimeMs && message_.type != AgentMessageType::user) {
    layout->addSpacing(6);
    const qint64 ms = *message_.processingTimeMs;
    // Up to 999 the time is given in whole milliseconds; from 1000 it is given in seconds with one
    // decimal, so 1000 becomes 1.0 and 12345 becomes 12.3, written as the language does.
    const QString took = ms > 999 ? l10n::uiText(l10n::ChatText::chatSeconds).arg(l10n::formatFixed(double(ms) / 1000.0, 1))
                                  : l10n::uiText(l10n::ChatText::chatMilliseconds).arg(ms);
    layout->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatProcessedIn).arg(took),
                                ui::currentTheme().labelSmall, ui::currentTheme().colorScheme.onSurfaceVariant, row));
  }
  return row;
}

}  // namespace vadavuv::assistant

#include "moc_agent_message_widget.cpp"
