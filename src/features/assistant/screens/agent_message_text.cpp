// The answer's markdown as it streams, the rest of a long answer behind "Show all", and the line
// of the tool at work.
#include "features/assistant/screens/agent_message_parts.h"

#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/answer_layout.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/chat_spinner.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/laid_out_markdown.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace vadavuv::assistant {

MessageAnswerText::MessageAnswerText(const MessageViewContext& context) : context_(context) {}

void MessageAnswerText::clear() {
  if (!continuation_) turnText_ = kTextPerTurn;
  pieces_.clear();
}

QWidget* MessageAnswerText::addBody(Piece& piece, const QString& text) {
  auto* body = new ui::VadavuvMarkdownBody(piece.holder);
  body->setObjectName(QStringLiteral("agentChatAssistantText"));
  // Texts span the message's width.
  body->resize(std::max(100, context_.view->width()), body->height());
  auto style = ui::createVadavuvMarkdownStyleSheet();
  style.text = piece.color;
  body->setStyleSheetData(style);
  body->setMarkdownText(withVisibleDirectionControls(text));
  piece.holder->layout()->addWidget(body);
  body->show();
  piece.bodies.push_back(body);
  return body;
}

bool MessageAnswerText::addWithinTurn(Piece& piece, const QString& text) {
  if (turnText_ <= 0) {
    if (!continuation_) {
      continuation_ = true;
      QTimer::singleShot(0, context_.view, [this] {
        continuation_ = false;
        turnText_ = kTextPerTurn;
        update();
      });
    }
    return false;
  }
  // Making a body costs about as much as laying out 2,000 characters.
  turnText_ -= text.size() + 2000;
  addBody(piece, text);
  return true;
}

QWidget* MessageAnswerText::addPiece(const QString& text, const QColor& color, bool streaming, QWidget* parent) {
  Piece piece;
  piece.holder = new QWidget(parent);
  piece.holder->setObjectName(QStringLiteral("agentChatMarkdownPiece"));
  auto* pieceColumn = new QVBoxLayout(piece.holder);
  pieceColumn->setContentsMargins(0, 0, 0, 0);
  pieceColumn->setSpacing(8);
  piece.color = color;
  // A streamed text grows at its end: one body per paragraph, so a delta lays out only the last.
  // A finished one is one body (a body costs more to make than its paragraphs to lay out) unless
  // it is longer than a turn of the event loop lays out.
  piece.split = streaming || text.size() > kTextPerTurn;
  if (!piece.split) {
    addBody(piece, text);
  } else {
    const QStringList paragraphs = streamingParts(text);
    for (const QString& paragraph : paragraphs) {
      if (!addWithinTurn(piece, paragraph)) break;
    }
    if (paragraphs.isEmpty()) addBody(piece, QString());
  }
  QWidget* holder = piece.holder;
  pieces_.push_back(std::move(piece));
  return holder;
}

void MessageAnswerText::update() {
  if (!continuation_) turnText_ = kTextPerTurn;
  std::vector<QStringList> texts;
  std::vector<QString> wholes;
  for (const auto& piece : context_.shown->pieces) {
    if (piece.kind != BodyPiece::Kind::markdown) continue;
    wholes.push_back(piece.text);
    texts.push_back(streamingParts(piece.text));
  }
  if (texts.size() != pieces_.size()) {
    context_.redraw();
    return;
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    auto& piece = pieces_[i];
    if (!piece.split) {
      if (!piece.holder || piece.bodies.size() != 1) {
        context_.redraw();
        return;
      }
      if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(piece.bodies[0].data())) body->setMarkdownText(withVisibleDirectionControls(wholes[i]));
      continue;
    }
    if (!piece.holder || texts[i].size() < qsizetype(piece.bodies.size())) {
      context_.redraw();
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

MessageRestOfAnswer::MessageRestOfAnswer(const MessageViewContext& context, MessageEmbeds& embeds)
    : context_(context), embeds_(embeds) {}

MessageRestOfAnswer::~MessageRestOfAnswer() {
  // Out of any content while a rebuild runs: it is this part's then.
  if (box_ && !box_->parent()) delete box_.data();
}

QString MessageRestOfAnswer::key() const { return QString::number(showAll_) + QString::number(ready_); }

const QWidget* MessageRestOfAnswer::keepAcrossRebuild() {
  notice_ = nullptr;
  if (box_) box_->setParent(nullptr);
  return box_;
}

void MessageRestOfAnswer::endRebuild() {
  if (box_ && !box_->parent()) delete box_.data();
}

QWidget* MessageRestOfAnswer::build(qsizetype hidden, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  if (showAll_ && ready_) {
    if (box_) {
      // Built again around it: it keeps what it shows and goes on from there. Its widgets are
      // this message's again.
      for (size_t i = 0; i < added_; ++i) {
        const BodyPiece& piece = items_[i].piece;
        if (piece.kind == BodyPiece::Kind::widget && piece.spec && !piece.error) embeds_.registerWidget(piece.widgetId, *piece.spec);
      }
      box_->setParent(parent);
      return box_;
    }
    box_ = new QWidget(parent);
    box_->setObjectName(QStringLiteral("agentChatRestOfAnswer"));
    auto* column = new QVBoxLayout(box_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    added_ = 0;
    addPieces();
    return box_;
  }
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("agentChatHiddenText"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  const bool streaming = chat_parts::isStreamingNow(*context_.message);
  auto* notice = chat_parts::selectableLabel(showAll_ ? l10n::uiText(l10n::ChatText::chatLayingOutRest) : chat_parts::hiddenNoticeText(hidden, streaming),
                                             theme.bodyMedium, theme.colorScheme.onSurfaceVariant, row);
  notice->setObjectName(QStringLiteral("agentChatHiddenTextNotice"));
  if (!showAll_) notice_ = notice;
  layout->addWidget(notice, 1);
  auto* button = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::ChatText::chatShowAll), row);
  button->setObjectName(QStringLiteral("agentChatShowAll"));
  button->setEnabled(!streaming && !showAll_);
  button->setOnPressed([this] { QTimer::singleShot(0, context_.view, [this] { showAll(); }); });
  layout->addWidget(button, 0, Qt::AlignTop);
  return row;
}

void MessageRestOfAnswer::updateNotice() {
  if (notice_) notice_->setText(chat_parts::hiddenNoticeText(context_.shown->hidden, chat_parts::isStreamingNow(*context_.message)));
}

void MessageRestOfAnswer::addPieces() {
  if (!box_) return;
  const auto& theme = ui::currentTheme();
  auto* column = static_cast<QVBoxLayout*>(box_->layout());
  QWidget* window = context_.view->window();
  // At most 600 px of text at a time, and no more than half a small window, which must still show
  // the composer.
  const int room = window && window->height() > 0 ? std::max(200, window->height() / 2) : 600;
  const size_t end = std::min(items_.size(), added_ + kPiecesPerTurn);
  // A turn's pieces go into one box that is shown once they are in it: each widget shown on its
  // own would lay out the whole rest again, a thousand widgets a thousand times.
  auto* turn = new QWidget(box_);
  turn->hide();
  auto* turnColumn = new QVBoxLayout(turn);
  turnColumn->setContentsMargins(0, 0, 0, 0);
  turnColumn->setSpacing(column->spacing());
  for (; added_ < end; ++added_) {
    const Item& item = items_[added_];
    QWidget* view = nullptr;
    switch (item.piece.kind) {
      case BodyPiece::Kind::markdown: {
        if (!item.document) continue;
        auto* text = new ui::LaidOutDocumentView(item.document.get(), theme.colorScheme.onSurface, turn);
        text->setObjectName(QStringLiteral("agentChatWholeAnswer"));
        text->setFixedHeight(std::min({600, room, text->sizeHint().height() + 4}));
        view = text;
        break;
      }
      case BodyPiece::Kind::widget:
        view = embeds_.embeddedWidget(item.piece, turn);
        break;
      case BodyPiece::Kind::question:
        view = embeds_.questionPrompt(item.piece, turn);
        break;
    }
    turnColumn->addWidget(view);
  }
  column->addWidget(turn);
  turn->show();
  if (added_ >= items_.size()) return;
  // The next few in the next turn, into the same box while it is this message's.
  QPointer<QWidget> box = box_;
  QTimer::singleShot(0, context_.view, [this, box] {
    if (box && box == box_) addPieces();
  });
}

void MessageRestOfAnswer::showAll() {
  if (showAll_) return;
  showAll_ = true;
  auto style = ui::createVadavuvMarkdownStyleSheet();
  // Read whole and laid out on the worker, at the width the box will give it (less its scroll bar).
  auto pieces = std::make_shared<std::vector<BodyPiece>>();
  layout_ = AnswerLayout::startAll(
      context_.view,
      [message = *context_.message, pieces] {
        *pieces = hiddenPieces(message);
        QStringList texts;
        for (const auto& piece : *pieces) {
          if (piece.kind == BodyPiece::Kind::markdown) texts << withVisibleDirectionControls(piece.text);
        }
        return texts;
      },
      style, std::max(100, context_.view->width() - 16),
      // The handle is this part's: the answer never comes after it went.
      [this, pieces](std::vector<std::unique_ptr<QTextDocument>> documents) {
        layout_.reset();
        items_.clear();
        size_t next = 0;
        for (auto& piece : *pieces) {
          Item item{std::move(piece), nullptr};
          if (item.piece.kind == BodyPiece::Kind::markdown && next < documents.size()) item.document = std::move(documents[next++]);
          items_.push_back(std::move(item));
        }
        ready_ = true;
        context_.redraw();
      });
  context_.redraw();
}

MessageToolProgress::MessageToolProgress(const MessageViewContext& context) : context_(context) {
  delay_ = new QTimer(context_.view);
  delay_->setObjectName(QStringLiteral("agentChatToolProgressDelay"));
  delay_->setSingleShot(true);
  delay_->setInterval(kDelayMs);
  QObject::connect(delay_, &QTimer::timeout, context_.view, [this] {
    if (!tracked_ || hasResultOf(*tracked_)) return;
    shown_ = true;
    context_.redraw();
  });
  tracked_ = context_.message->currentToolName;
  if (tracked_) delay_->start();
}

bool MessageToolProgress::hasResultOf(const QString& toolName) const {
  const auto& results = context_.message->toolResults;
  return std::any_of(results.begin(), results.end(), [&](const AgentToolResult& r) { return r.toolName == toolName; });
}

void MessageToolProgress::track() {
  const std::optional<QString>& name = context_.message->currentToolName;
  if (name != tracked_) {
    delay_->stop();
    tracked_ = name;
    if (name) {
      delay_->start();
    } else {
      shown_ = false;
    }
  } else if (name && shown_ && hasResultOf(*name)) {
    delay_->stop();
    shown_ = false;
  }
}

// The tool at work in a small card: a header naming the step (and which of how many tools), a
// turning ring beside the tool and its own words under it.
QWidget* MessageToolProgress::card(QWidget* parent) const {
  const auto& theme = ui::currentTheme();
  const AgentMessage& message = *context_.message;
  const QString name = *message.currentToolName;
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
    const qint64 index = message.currentToolIndex.value_or(0);
    const qint64 total = message.totalTools.value_or(1);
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
  const QString words = message.currentToolMessage.value_or(QString());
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

}  // namespace vadavuv::assistant
