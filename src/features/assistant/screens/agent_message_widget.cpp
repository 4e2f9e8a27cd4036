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
  const QString name = toolName.toLower();
  if (const auto it = names.find(name); it != names.end()) return l10n::uiText(it->second);
  // Otherwise the name itself: "create_or_update_widget" reads "CREATE OR UPDATE WIDGET".
  if (toolName.trimmed().isEmpty()) return l10n::uiText(l10n::ChatText::chatToolUnknown);
  return QString(toolName).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

QString formatJsonData(const Json& value) {
  if (value.is_null()) return QStringLiteral("null");
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  try {
    return QString::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace));
  } catch (const std::exception&) {
    return QStringLiteral("null");
  }
}

AgentMessageWidget::AgentMessageWidget(const AgentMessage& message, const AgentMessageActions* actions, QWidget* parent, int width)
    : QWidget(parent),
      message_(message),
      actions_(actions),
      embeds_(actions && actions->embeds ? actions->embeds : std::make_shared<MarkdownWidgetRegistry>()),
      shown_(shownBody(message_)) {
  // A text laid out at a guessed width is laid out again at the real one: twice the work.
  if (width > 0) resize(width, 1);
  setObjectName(QStringLiteral("agentChatMessage_") + message.id);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  toolProgressDelay_ = new QTimer(this);
  toolProgressDelay_->setObjectName(QStringLiteral("agentChatToolProgressDelay"));
  toolProgressDelay_->setSingleShot(true);
  toolProgressDelay_->setInterval(kToolProgressDelayMs);
  connect(toolProgressDelay_, &QTimer::timeout, this, [this] {
    if (!trackedToolName_ || hasResultOf(*trackedToolName_)) return;
    showToolProgress_ = true;
    rebuild();
  });
  trackedToolName_ = message_.currentToolName;
  if (trackedToolName_) toolProgressDelay_->start();
  rebuild();
}

bool AgentMessageWidget::hasResultOf(const QString& toolName) const {
  return std::any_of(message_.toolResults.begin(), message_.toolResults.end(), [&](const AgentToolResult& r) { return r.toolName == toolName; });
}

void AgentMessageWidget::trackToolProgress() {
  const std::optional<QString>& name = message_.currentToolName;
  if (name != trackedToolName_) {
    toolProgressDelay_->stop();
    trackedToolName_ = name;
    if (name) {
      toolProgressDelay_->start();
    } else {
      showToolProgress_ = false;
    }
  } else if (name && showToolProgress_ && hasResultOf(*name)) {
    toolProgressDelay_->stop();
    showToolProgress_ = false;
  }
}

AgentMessageWidget::~AgentMessageWidget() { embeds_->release(this); }

QString AgentMessageWidget::structureKey() const {
  QStringList parts;
  parts << QString::number(int(message_.type)) << QString::number(int(message_.status))
        << QString::number(chat_parts::isStreamingNow(message_)) << QString::number(message_.toolResults.size())
        << QString::number(message_.assistantContentBlocks.size()) << QString::number(message_.attachments.size())
        << message_.currentToolName.value_or(QString()) << message_.currentToolMessage.value_or(QString())
        << QString::number(message_.planSteps.size()) << QString::number(message_.renderedWidgets.size())
        << QString::number(showToolProgress_);
  for (const auto& call : message_.pendingToolCalls) parts << call.id << QString::number(int(call.status));
  if (const ThinkingStep* step = chat_parts::shownThinkingStep(message_)) {
    parts << step->title << step->content.value_or(QString()) << step->statusKey.value_or(QString())
          << QString::number(message_.isStreaming);
  }
  if (message_.confirmationRequest) parts << QString::fromStdString(message_.confirmationRequest->dump());
  parts << message_.shownError().value_or(QString());
  // The embedded pieces in order; the markdown between them only by count.
  if (message_.type != AgentMessageType::user) {
    const ShownBody& shown = shown_;
    // Only whether the text is cut: a delta past the cut changes no view but the notice.
    parts << QString::number(shown.hidden > 0) << QString::number(showAll_) << QString::number(restReady_);
    for (const auto& piece : shown.pieces) {
      parts << QString::number(int(piece.kind));
      if (piece.kind != BodyPiece::Kind::markdown) {
        parts << piece.widgetId << (piece.spec ? QString::fromStdString(piece.spec->dump()) : QString()) << piece.error.value_or(QString())
              << piece.text << piece.prompt << piece.questionId << QString::number(piece.fromBlock);
        if (piece.padding) {
          parts << QStringLiteral("%1 %2 %3 %4").arg(piece.padding->left).arg(piece.padding->top).arg(piece.padding->right).arg(piece.padding->bottom);
        }
      }
    }
  } else {
    parts << message_.content;
  }
  return parts.join(QChar(0x1F));
}

void AgentMessageWidget::setMessage(const AgentMessage& message) {
  if (message == message_) return;
  message_ = message;
  trackToolProgress();
  // Cut once per change: the key, the texts and a rebuild all read it.
  shown_ = shownBody(message_);
  // A finished message is shown without the fade.
  if (!chat_parts::isStreamingNow(message_) && graphicsEffect()) endEntranceFade();
  if (structureKey() == key_) {
    updateTexts();
    return;
  }
  rebuild();
}

QWidget* AgentMessageWidget::addMarkdownBody(MarkdownPiece& piece, const QString& text) {
  auto* body = new ui::VadavuvMarkdownBody(piece.holder);
  body->setObjectName(QStringLiteral("agentChatAssistantText"));
  // Texts span the message's width.
  body->resize(std::max(100, width()), body->height());
  auto style = ui::createVadavuvMarkdownStyleSheet();
  style.text = piece.color;
  body->setStyleSheetData(style);
  body->setMarkdownText(withVisibleDirectionControls(text));
  piece.holder->layout()->addWidget(body);
  body->show();
  piece.bodies.push_back(body);
  return body;
}

void AgentMessageWidget::updateTexts() {
  if (!continuation_) turnText_ = kTextPerTurn;
  std::vector<QStringList> texts;
  std::vector<QString> wholes;
  const ShownBody& shown = shown_;
  if (hiddenNotice_) hiddenNotice_->setText(chat_parts::hiddenNoticeText(shown.hidden, chat_parts::isStreamingNow(message_)));
  for (const auto& piece : shown.pieces) {
    if (piece.kind != BodyPiece::Kind::markdown) continue;
    wholes.push_back(piece.text);
    texts.push_back(streamingParts(piece.text));
  }
  if (texts.size() != markdownPieces_.size()) {
    rebuild();
    return;
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    auto& piece = markdownPieces_[i];
    if (!piece.split) {
      if (!piece.holder || piece.bodies.size() != 1) {
        rebuild();
        return;
      }
      if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(piece.bodies[0].data())) body->setMarkdownText(withVisibleDirectionControls(wholes[i]));
      continue;
    }
    if (!piece.holder || texts[i].size() < qsizetype(piece.bodies.size())) {
      rebuild();
      return;
    }
    // Earlier paragraphs rarely change; the last one grows; new ones are appended, as many as
    // one turn of the event loop lays out, the rest in the next.
    for (qsizetype b = 0; b < texts[i].size(); ++b) {
      if (b < qsizetype(piece.bodies.size())) {
        if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(piece.bodies[size_t(b)].data())) body->setMarkdownText(withVisibleDirectionControls(texts[i][b]));
      } else if (!addWithinTurn(piece, texts[i][b])) {
        return;
      }
    }
  }
}

bool AgentMessageWidget::addWithinTurn(MarkdownPiece& piece, const QString& text) {
  if (turnText_ <= 0) {
    if (!continuation_) {
      continuation_ = true;
      QTimer::singleShot(0, this, [this] {
        continuation_ = false;
        turnText_ = kTextPerTurn;
        updateTexts();
      });
    }
    return false;
  }
  // Making a body costs about as much as laying out 2,000 characters.
  turnText_ -= text.size() + 2000;
  addMarkdownBody(piece, text);
  return true;
}

void AgentMessageWidget::rebuild() {
  ++rebuilds_;
  if (!continuation_) turnText_ = kTextPerTurn;
  key_ = structureKey();
  // Embedded views survive the rebuild: they move into the new content.
  for (auto& [id, view] : embedViews_) {
    if (view) view->setParent(nullptr);
  }
  if (content_) {
    column_->removeWidget(content_);
    delete content_;
  }
  markdownPieces_.clear();
  hiddenNotice_ = nullptr;
  embeds_->release(this);
  content_ = message_.type == AgentMessageType::user ? buildUser(this) : buildAssistant(this);
  column_->addWidget(content_);
  content_->show();
  // Views not used any more go now.
  for (auto it = embedViews_.begin(); it != embedViews_.end();) {
    if (it->second && !it->second->parent()) {
      delete it->second.data();
      it = embedViews_.erase(it);
    } else {
      ++it;
    }
  }
}

QWidget* AgentMessageWidget::buildUser(QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* row = new QWidget(parent);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addStretch(1);
  auto* bubble = new chat_parts::Bubble(theme.colorScheme.primaryContainer, row);
  bubble->setObjectName(QStringLiteral("agentChatUserMessage"));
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
  outerColumn->addWidget(row);
  outerColumn->addWidget(buildActions(outer), 0, Qt::AlignRight);
  return outer;
}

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
  const QString content = step.content.value_or(QString()).trimmed();
  if (!content.isEmpty()) {
    // Three lines; the rest on request.
    auto* details = new chat_parts::LineLimitedLabel(content, 3, card);
    details->setObjectName(QStringLiteral("agentChatThinkingContent"));
    details->setFont(theme.bodySmall.font());
    QPalette palette = details->palette();
    palette.setColor(QPalette::WindowText, ui::withOpacity(theme.colorScheme.onSurface, 0.6));
    details->setPalette(palette);
    details->setExpanded(thinkingExpanded_);
    texts->addWidget(details);
    auto* toggle = new ui::VadavuvTextButton(l10n::uiText(thinkingExpanded_ ? l10n::ChatText::showLess : l10n::ChatText::showMore), card);
    toggle->setObjectName(QStringLiteral("agentChatThinkingToggle"));
    QPointer<AgentMessageWidget> self(this);
    toggle->setOnPressed([self] {
      QTimer::singleShot(0, self, [self] {
        if (!self) return;
        self->thinkingExpanded_ = !self->thinkingExpanded_;
        self->rebuild();
      });
    });
    // Offered only when there is more than three lines hold.
    const int textWidth = std::max(100, width() - 12 - 12 - 20 - 8);
    toggle->setVisible(thinkingExpanded_ || details->wouldCut(textWidth));
    texts->addWidget(toggle, 0, Qt::AlignLeft);
  }
  row->addLayout(texts, 1);
  return card;
}

QWidget* AgentMessageWidget::buildHiddenText(qsizetype hidden, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  if (showAll_ && restReady_) {
    restBox_ = new QWidget(parent);
    restBox_->setObjectName(QStringLiteral("agentChatRestOfAnswer"));
    auto* column = new QVBoxLayout(restBox_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    restAdded_ = 0;
    addRestPieces();
    return restBox_;
  }
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("agentChatHiddenText"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  const bool streaming = chat_parts::isStreamingNow(message_);
  auto* notice = chat_parts::selectableLabel(showAll_ ? l10n::uiText(l10n::ChatText::chatLayingOutRest) : chat_parts::hiddenNoticeText(hidden, streaming),
                              theme.bodyMedium, theme.colorScheme.onSurfaceVariant, row);
  notice->setObjectName(QStringLiteral("agentChatHiddenTextNotice"));
  if (!showAll_) hiddenNotice_ = notice;
  layout->addWidget(notice, 1);
  auto* button = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::ChatText::chatShowAll), row);
  button->setObjectName(QStringLiteral("agentChatShowAll"));
  button->setEnabled(!streaming && !showAll_);
  QPointer<AgentMessageWidget> self(this);
  button->setOnPressed([self] {
    QTimer::singleShot(0, self, [self] {
      if (self) self->showAllText();
    });
  });
  layout->addWidget(button, 0, Qt::AlignTop);
  return row;
}

void AgentMessageWidget::addRestPieces() {
  if (!restBox_) return;
  const auto& theme = ui::currentTheme();
  auto* column = static_cast<QVBoxLayout*>(restBox_->layout());
  // At most 600 px of text at a time, and no more than half a small window, which must still show
  // the composer.
  const int room = window() && window()->height() > 0 ? std::max(200, window()->height() / 2) : 600;
  const size_t end = std::min(rest_.size(), restAdded_ + kRestPiecesPerTurn);
  for (; restAdded_ < end; ++restAdded_) {
    const RestItem& item = rest_[restAdded_];
    QWidget* view = nullptr;
    switch (item.piece.kind) {
      case BodyPiece::Kind::markdown: {
        if (!item.document) continue;
        auto* text = new ui::LaidOutDocumentView(item.document.get(), theme.colorScheme.onSurface, restBox_);
        text->setObjectName(QStringLiteral("agentChatWholeAnswer"));
        text->setFixedHeight(std::min({600, room, text->sizeHint().height() + 4}));
        view = text;
        break;
      }
      case BodyPiece::Kind::widget:
        view = buildEmbeddedWidget(item.piece, restBox_);
        break;
      case BodyPiece::Kind::question:
        view = buildQuestionPrompt(item.piece, restBox_);
        break;
    }
    column->addWidget(view);
    view->show();
  }
  if (restAdded_ >= rest_.size()) return;
  // The next few in the next turn, into the same box unless it was built again.
  QPointer<QWidget> box = restBox_;
  QTimer::singleShot(0, this, [this, box] {
    if (box && box == restBox_) addRestPieces();
  });
}

void AgentMessageWidget::showAllText() {
  if (showAll_) return;
  showAll_ = true;
  auto style = ui::createVadavuvMarkdownStyleSheet();
  QPointer<AgentMessageWidget> self(this);
  // Read whole and laid out on the worker, at the width the box will give it (less its scroll bar).
  auto pieces = std::make_shared<std::vector<BodyPiece>>();
  restLayout_ = AnswerLayout::startAll(
      this,
      [message = message_, pieces] {
        *pieces = hiddenPieces(message);
        QStringList texts;
        for (const auto& piece : *pieces) {
          if (piece.kind == BodyPiece::Kind::markdown) texts << withVisibleDirectionControls(piece.text);
        }
        return texts;
      },
      style, std::max(100, width() - 16),
      [self, pieces](std::vector<std::unique_ptr<QTextDocument>> documents) {
        if (!self) return;
        self->restLayout_.reset();
        self->rest_.clear();
        size_t next = 0;
        for (auto& piece : *pieces) {
          RestItem item{std::move(piece), nullptr};
          if (item.piece.kind == BodyPiece::Kind::markdown && next < documents.size()) item.document = std::move(documents[next++]);
          self->rest_.push_back(std::move(item));
        }
        self->restReady_ = true;
        self->rebuild();
      });
  rebuild();
}

void AgentMessageWidget::startEntranceFade() {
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
  connect(entranceFade_, &QVariantAnimation::valueChanged, this, [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
  // Done, the view paints without the effect again.
  connect(entranceFade_, &QVariantAnimation::finished, this, [this] { endEntranceFade(); });
  entranceFade_->start();
}

void AgentMessageWidget::endEntranceFade() {
  if (graphicsEffect()) setGraphicsEffect(nullptr);
  if (entranceFade_) entranceFade_->stop();
}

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
  if (std::any_of(message_.pendingToolCalls.begin(), message_.pendingToolCalls.end(),
                  [this](const PendingToolCall& c) { return awaitsDecision(c); })) {
    column->addWidget(buildApprovalCard(box));
    column->addSpacing(8);
  }
  const bool streaming = chat_parts::isStreamingNow(message_);
  // Tool results first (a "message" result is the answer itself), oldest first.
  std::vector<size_t> results;
  for (size_t i = 0; i < message_.toolResults.size(); ++i) {
    if (message_.toolResults[i].toolName != QLatin1String("message")) results.push_back(i);
  }
  std::stable_sort(results.begin(), results.end(), [this](size_t a, size_t b) {
    return message_.toolResults[a].timestamp.microseconds() < message_.toolResults[b].timestamp.microseconds();
  });
  for (const size_t i : results) column->addWidget(buildToolResult(message_.toolResults[i], int(i), box));
  if (const ThinkingStep* step = chat_parts::shownThinkingStep(message_)) {
    if (QWidget* thinking = buildThinkingStep(*step, message_.isStreaming, box)) column->addWidget(thinking);
  }
  // The plan stands over the composer (the chat's plan card), not in the message.
  // Widgets the show-widget tool built for this message while the chat is open.
  for (const auto& rendered : message_.renderedWidgets) {
    embeds_->registerWidget(rendered.widgetId, rendered.vadavuvWidget, this);
    column->addWidget(buildWidgetView(rendered.widgetId, rendered.vadavuvWidget, box));
  }
  // Widgets that the widget tool showed, from its calls' arguments.
  for (const auto& result : message_.toolResults) {
    if (!result.arguments) continue;
    if (const auto w = result.arguments->find("vadavuv_widget"); w != result.arguments->end() && w->is_object()) {
      column->addWidget(buildWidgetView(jsonString(*w, "id").isEmpty() ? result.toolCallId.value_or(result.toolName) : jsonString(*w, "id"), *w, box));
    }
  }
  // The text with its embedded widgets and questions, or the structured blocks, in their order.
  const QColor textColor = message_.type == AgentMessageType::error || message_.status == AgentMessageStatus::failed
                               ? theme.colorScheme.error
                               : theme.colorScheme.onSurface;
  auto addMarkdown = [&](const QString& text) {
    MarkdownPiece piece;
    piece.holder = new QWidget(box);
    piece.holder->setObjectName(QStringLiteral("agentChatMarkdownPiece"));
    auto* pieceColumn = new QVBoxLayout(piece.holder);
    pieceColumn->setContentsMargins(0, 0, 0, 0);
    pieceColumn->setSpacing(8);
    piece.color = textColor;
    // A streamed text grows at its end: one body per paragraph, so a delta lays out only the last.
    // A finished one is one body (a body costs more to make than its paragraphs to lay out) unless
    // it is longer than a turn of the event loop lays out.
    piece.split = streaming || text.size() > kTextPerTurn;
    if (!piece.split) {
      addMarkdownBody(piece, text);
    } else {
      const QStringList paragraphs = streamingParts(text);
      for (const QString& paragraph : paragraphs) {
        if (!addWithinTurn(piece, paragraph)) break;
      }
      if (paragraphs.isEmpty()) addMarkdownBody(piece, QString());
    }
    column->addWidget(piece.holder);
    markdownPieces_.push_back(std::move(piece));
  };
  const ShownBody& shown = shown_;
  const auto& pieces = shown.pieces;
  for (const auto& piece : pieces) {
    switch (piece.kind) {
      case BodyPiece::Kind::markdown:
        addMarkdown(piece.text);
        break;
      case BodyPiece::Kind::widget:
        column->addWidget(buildEmbeddedWidget(piece, box));
        break;
      case BodyPiece::Kind::question:
        column->addWidget(buildQuestionPrompt(piece, box));
        break;
    }
  }
  if (shown.hidden > 0) column->addWidget(buildHiddenText(shown.hidden, box));
  if (const auto error = message_.shownError()) column->addWidget(buildStreamError(*error, box));
  if (streaming && !pieces.empty()) {
    column->addWidget(new StreamingCursor(ui::createVadavuvMarkdownStyleSheet().body, textColor, box), 0, Qt::AlignLeft);
  }
  if (showToolProgress_ && message_.currentToolName) {
    column->addWidget(buildToolProgress(box));
  } else if (pieces.empty() && message_.content.isEmpty() && results.empty() && !chat_parts::shownThinkingStep(message_) &&
             message_.renderedWidgets.empty() &&
             (message_.status == AgentMessageStatus::sending || message_.status == AgentMessageStatus::processing ||
              message_.status == AgentMessageStatus::streaming || message_.status == AgentMessageStatus::toolProgress)) {
    // Nothing to show yet while the answer is on its way, not even a tool at work: the grey
    // placeholder.
    column->addWidget(new ui::components::SkeletonShimmer(box));
  }
  if (message_.confirmationRequest && message_.confirmationRequest->is_object()) {
    column->addWidget(buildConfirmation(*message_.confirmationRequest, box));
  }
  if (!streaming) column->addWidget(buildActions(box), 0, Qt::AlignLeft);
  return box;
}

QWidget* AgentMessageWidget::buildEmbeddedWidget(const BodyPiece& piece, QWidget* parent) {
  if (piece.error) {
    getLogger().error(QStringLiteral("Error processing embedded content: ") + *piece.error);
    return embeddedContentErrorCard(l10n::uiText(l10n::ChatText::chatEmbeddedContentErrorPrefix) + *piece.error, parent);
  }
  std::optional<Json> spec = piece.spec;
  if (spec) {
    embeds_->registerWidget(piece.widgetId, *spec, this);
  } else {
    spec = embeds_->spec(piece.widgetId);
  }
  // The text names an embed nobody registered (or its object has not streamed in yet).
  if (!spec && !piece.fromBlock) return widgetParseErrorCard(piece.widgetId, l10n::uiText(l10n::ChatText::chatWidgetNotFoundDetail), parent);
  return buildWidgetView(piece.widgetId, spec, parent);
}

QWidget* AgentMessageWidget::buildStreamError(const QString& error, QWidget* parent) {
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
  layout->addWidget(icon, 0, Qt::AlignTop);
  auto* text = chat_parts::selectableLabel(error, theme.bodyMedium, theme.colorScheme.error, row);
  text->setObjectName(QStringLiteral("agentChatStreamErrorText"));
  layout->addWidget(text, 1, Qt::AlignTop);
  return row;
}

bool AgentMessageWidget::awaitsDecision(const PendingToolCall& call) const {
  // A call still in the list when its answer was stopped was never decided: its card stays
  // for the user to see what was asked, with nothing left to press.
  return call.status == ToolCallApprovalStatus::pending ||
         (call.status == ToolCallApprovalStatus::rejected && message_.status == AgentMessageStatus::cancelled);
}

// The tool at work in a small card: a header naming the step (and which of how many tools), a
// turning ring beside the tool and its own words under it.
QWidget* AgentMessageWidget::buildToolProgress(QWidget* parent) {
  const auto& theme = ui::currentTheme();
  const QString name = *message_.currentToolName;
  // The backend's name for the wait between a tool's result and the next words.
  const bool waiting = name == QLatin1String("Waiting for ai response");
  auto* card = new chat_parts::Bubble(theme.colorScheme.surfaceContainer, parent, theme.colorScheme.outlineVariant);
  card->setObjectName(QStringLiteral("agentChatToolProgressCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 8, 10, 8);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  auto* icon = new ui::VadavuvIcon(static_cast<ui::LucideIcon>(waiting ? 0xE088 : 0xE0EC), 14, card);
  header->addWidget(icon);
  auto* title = chat_parts::textLabel(l10n::uiText(waiting ? l10n::ChatText::chatProcessingResponse : l10n::ChatText::chatExecutingTools),
                                      theme.labelMedium, theme.colorScheme.onSurface, card);
  title->setObjectName(QStringLiteral("agentChatToolProgressTitle"));
  header->addWidget(title, 1);
  if (!waiting) {
    const qint64 index = message_.currentToolIndex.value_or(0);
    const qint64 total = message_.totalTools.value_or(1);
    auto* count = chat_parts::textLabel(QStringLiteral("%1 / %2").arg(index + 1).arg(total), theme.labelSmall,
                                        theme.colorScheme.onSurfaceVariant, card);
    count->setObjectName(QStringLiteral("agentChatToolProgressCount"));
    header->addWidget(count);
  }
  column->addLayout(header);
  auto* body = new QHBoxLayout;
  body->setSpacing(8);
  body->addWidget(new ChatSpinner(QStringLiteral("agentChatToolSpinner"), card), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // The tool's own name as the backend gives it: the card above it names it for the user.
  const QString shownName = name.trimmed().isEmpty() ? l10n::uiText(l10n::ChatText::chatToolUnknown) : name;
  auto* tool = chat_parts::selectableLabel(waiting ? l10n::uiText(l10n::ChatText::chatWaitingForAiResponse) : shownName,
                                           theme.labelSmall, theme.colorScheme.onSurfaceVariant, card);
  tool->setObjectName(QStringLiteral("agentChatToolProgress"));
  texts->addWidget(tool);
  const QString words = message_.currentToolMessage.value_or(QString());
  if (!waiting && !words.isEmpty()) {
    auto* said = chat_parts::selectableLabel(words, theme.labelSmall, theme.colorScheme.onSurfaceVariant, card);
    QFont f = said->font();
    f.setItalic(true);
    said->setFont(f);
    said->setObjectName(QStringLiteral("agentChatToolProgressMessage"));
    texts->addWidget(said);
  }
  body->addLayout(texts, 1);
  column->addLayout(body);
  return card;
}

QWidget* AgentMessageWidget::buildActions(QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("agentChatMessageActions"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  QPointer<AgentMessageWidget> self(this);
  auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 13, true, row);
  copy->setObjectName(QStringLiteral("agentChatCopyMessage"));
  copy->setTooltipText(l10n::uiText(l10n::ChatText::chatCopyMessage));
  const QString text = message_.summaryText();
  copy->setOnPressed([self, text] {
    chat_parts::copyToClipboard(text);
    if (self) ui::showVadavuvSuccessSnackbar(self, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::ChatText::chatMessageCopied));
  });
  layout->addWidget(copy);
  const AgentMessageActions* actions = actions_;
  const QString id = message_.id;
  if (message_.type == AgentMessageType::user || message_.status == AgentMessageStatus::failed) {
    auto* retry = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 13, true, row);
    retry->setObjectName(QStringLiteral("agentChatRetry"));
    retry->setTooltipText(l10n::uiText(l10n::ChatText::chatRetryMessage));
    retry->setOnPressed([self, actions, id] {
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
    QTimer::singleShot(0, self, [actions, id] {
      if (actions && actions->remove) actions->remove(id);
    });
  });
  layout->addWidget(remove);
  if (message_.processingTimeMs && message_.type != AgentMessageType::user) {
    layout->addSpacing(6);
    layout->addWidget(chat_parts::selectableLabel(QStringLiteral("%1 s").arg(l10n::formatFixed(double(*message_.processingTimeMs) / 1000.0, 1)),
                                ui::currentTheme().labelSmall, ui::currentTheme().colorScheme.onSurfaceVariant, row));
  }
  return row;
}

}  // namespace vadavuv::assistant
