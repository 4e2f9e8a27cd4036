#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/screens/chat_spinner.h"

#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/embedded_content.h"
#include "features/assistant/screens/query_parameter_visualizer.h"

#include "common_components/ai/skeleton_shimmer.h"
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include "l10n/app_localizations.h"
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
namespace {

ChatWidgetViewFactory& widgetFactory() {
  static ChatWidgetViewFactory factory;
  return factory;
}

ChatWidgetDestinations& widgetDestinations() {
  static ChatWidgetDestinations destinations;
  return destinations;
}

QColor messageAccent() { return ui::currentTheme().colorScheme.dark ? QColor(0xFFFECACA) : QColor(0xFFC2185B); }

QLabel* messageLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(style.font());
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

QFont monospace() {
  QFont f;
  f.setFamilies({QStringLiteral("monospace")});
  f.setPixelSize(12);
  return f;
}

// A selectable monospace box that scrolls past `maxHeight`.
QWidget* jsonBox(const QString& text, int maxHeight, QWidget* parent, const QColor& tint = QColor()) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(QStringLiteral("agentChatJson"));
  box->setReadOnly(true);
  box->setPlainText(text);
  box->setFont(monospace());
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const int lines = std::max(1, int(text.count('\n')) + 1);
  const int h = std::min(maxHeight, lines * 17 + 12);
  box->setFixedHeight(h);
  if (tint.isValid()) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, tint);
    box->setPalette(p);
  }
  return box;
}

// A rounded box in one colour behind its children, optionally outlined.
class MessageCard : public QWidget {
 public:
  MessageCard(QColor fill, QWidget* parent, QColor border = QColor()) : QWidget(parent), fill_(std::move(fill)), border_(border) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, fill_);
    if (border_.isValid()) {
      p.setPen(QPen(border_, 1));
      p.drawPath(path);
    }
  }

 private:
  QColor fill_, border_;
};

// One line that takes the width it gets and ends in an ellipsis when the text is longer.
class ElidedLabel : public QLabel {
 public:
  ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(text);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
  }
};

// A clickable follow-up question in the assistant's accent.
class QuestionPrompt : public QLabel {
 public:
  QuestionPrompt(const QString& text, std::function<void()> onClick, QWidget* parent)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setObjectName(QStringLiteral("agentChatQuestion"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFont(ui::currentTheme().bodyMedium.font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, messageAccent());
    setPalette(palette);
    setContentsMargins(4, 2, 4, 2);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

bool isStreamingNow(const AgentMessage& m) { return m.isStreaming || m.status == AgentMessageStatus::streaming; }

// The latest thinking step shows while the answer is being worked on and has no plan.
const ThinkingStep* shownThinkingStep(const AgentMessage& m) {
  if (m.thinkingSteps.empty() || !m.planSteps.empty()) return nullptr;
  if (m.status == AgentMessageStatus::sent || m.status == AgentMessageStatus::completed || m.status == AgentMessageStatus::failed ||
      m.status == AgentMessageStatus::cancelled)
    return nullptr;
  return &m.thinkingSteps.back();
}

void copyToClipboard(const QString& text) {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

// Wrapped text cut after `maxLines` lines with an ellipsis; all of it while expanded.
class LineLimitedLabel : public QLabel {
 public:
  LineLimitedLabel(QString text, int maxLines, QWidget* parent) : QLabel(parent), full_(std::move(text)), maxLines_(maxLines) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setText(full_);
  }
  void setExpanded(bool expanded) {
    expanded_ = expanded;
    fit(width());
  }
  bool isCut() const { return cut_; }
  // Whether the text needs more lines than allowed at this width.
  bool wouldCut(int width) const { return cutText(width) != full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit(width());
  }

 private:
  QString cutText(int width) const {
    if (width <= 0) return full_;
    const QFontMetrics fm(font());
    QTextLayout layout(full_, font());
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (int(lines.size()) <= maxLines_) return full_;
    const int lastStart = lines[size_t(maxLines_ - 1)].first;
    QString rest = full_.mid(lastStart).simplified();
    return full_.left(lastStart) + fm.elidedText(rest + QStringLiteral(" …"), Qt::ElideRight, width);
  }
  void fit(int width) {
    const QString shown = expanded_ ? full_ : cutText(width);
    cut_ = shown != full_;
    if (shown != text()) setText(shown);
  }

  QString full_;
  int maxLines_;
  bool expanded_ = false;
  bool cut_ = false;
};

QString hiddenNoticeText(qsizetype hidden, bool streaming) {
  const QString count = QLocale::system().toString(hidden);
  return streaming ? QStringLiteral("%1 more characters of this answer are not shown here; all of it can be shown once the answer is complete.").arg(count)
                   : QStringLiteral("%1 more characters of this answer are not shown here.").arg(count);
}

}  // namespace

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
  return it == keys.end() ? step.title : l10n::chatText(it->second);
}

StreamingCursor::StreamingCursor(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), font_(font), color_(color), fade_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("agentChatStreamingCursor"));
  fade_->setObjectName(QStringLiteral("agentChatCursorFade"));
  fade_->setDuration(kFadeMs);
  fade_->setStartValue(1.0);
  fade_->setEndValue(1.0);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  auto* blink = new QTimer(this);
  blink->setObjectName(QStringLiteral("agentChatCursorBlink"));
  blink->setInterval(kBlinkMs);
  connect(blink, &QTimer::timeout, this, [this] {
    if (!isVisible()) return;
    const qreal from = opacity();
    visible_ = !visible_;
    fade_->stop();
    fade_->setStartValue(from);
    fade_->setEndValue(visible_ ? 1.0 : 0.0);
    fade_->start();
  });
  blink->start();
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

qreal StreamingCursor::opacity() const {
  const QVariant v = fade_->currentValue();
  return v.isValid() ? v.toDouble() : (visible_ ? 1.0 : 0.0);
}

QSize StreamingCursor::sizeHint() const {
  const QFontMetrics fm(font_);
  // Lowered by 2 px under the text.
  return {fm.horizontalAdvance(QLatin1Char('|')) + 2, fm.height() + 2};
}

void StreamingCursor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setOpacity(opacity());
  p.setFont(font_);
  p.setPen(color_);
  p.drawText(QRect(0, 2, width(), height() - 2), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("|"));
}

void setChatWidgetViewFactory(ChatWidgetViewFactory factory) { widgetFactory() = std::move(factory); }

void setChatWidgetDestinations(ChatWidgetDestinations destinations) { widgetDestinations() = std::move(destinations); }


MarkdownWidgetRegistry& MarkdownWidgetRegistry::instance() {
  static MarkdownWidgetRegistry registry;
  return registry;
}

void MarkdownWidgetRegistry::registerWidget(const QString& embedId, const Json& spec, const void* owner) {
  auto& entry = entries_[embedId];
  entry.spec = spec;
  entry.owners.insert(owner);
}

void MarkdownWidgetRegistry::release(const void* owner) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    it->second.owners.erase(owner);
    it = it->second.owners.empty() ? entries_.erase(it) : std::next(it);
  }
}

std::optional<Json> MarkdownWidgetRegistry::spec(const QString& embedId) const {
  const auto it = entries_.find(embedId);
  if (it == entries_.end()) return std::nullopt;
  return it->second.spec;
}

int MarkdownWidgetRegistry::holders(const QString& embedId) const {
  const auto it = entries_.find(embedId);
  return it == entries_.end() ? 0 : int(it->second.owners.size());
}

QString toolDisplayName(const QString& toolName) {
  static const std::map<QString, QString> names = {
      {QStringLiteral("vadavuv_query_tool"), QStringLiteral("Vadavuv Data Query")},
      {QStringLiteral("get_users_sport_types_tool"), QStringLiteral("Get Sport Types")},
      {QStringLiteral("sqlite_query_tool"), QStringLiteral("Database Query")},
      {QStringLiteral("show_widget_tool"), QStringLiteral("Show Widget")},
      {QStringLiteral("create_training_template_tool"), QStringLiteral("Create Training Template")},
      {QStringLiteral("schedule_training_session_tool"), QStringLiteral("Schedule Training Session")},
  };
  const QString lower = toolName.toLower();
  const auto it = names.find(lower);
  if (it != names.end()) return it->second;
  // Otherwise the name in words: "create_or_update_widget" reads "Create Or Update Widget".
  QString name = lower;
  if (name.endsWith(QStringLiteral("_tool"))) name.chop(5);
  QStringList words = name.split('_', Qt::SkipEmptyParts);
  for (auto& w : words) w[0] = w[0].toUpper();
  return words.isEmpty() ? QStringLiteral("Unknown tool") : words.join(' ');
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
    : QWidget(parent), message_(message), actions_(actions), shown_(limitShownBody(bodyPieces(message_, 2 * kShownTextLimit))) {
  // A text laid out at a guessed width is laid out again at the real one: twice the work.
  if (width > 0) resize(width, 1);
  setObjectName(QStringLiteral("agentChatMessage_") + message.id);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  rebuild();
}

AgentMessageWidget::~AgentMessageWidget() { MarkdownWidgetRegistry::instance().release(this); }

QString AgentMessageWidget::structureKey() const {
  QStringList parts;
  parts << QString::number(int(message_.type)) << QString::number(int(message_.status))
        << QString::number(isStreamingNow(message_)) << QString::number(message_.toolResults.size())
        << QString::number(message_.assistantContentBlocks.size()) << QString::number(message_.attachments.size())
        << message_.currentToolName.value_or(QString()) << message_.currentToolMessage.value_or(QString())
        << QString::number(message_.planSteps.size()) << QString::number(message_.renderedWidgets.size());
  for (const auto& call : message_.pendingToolCalls) parts << call.id << QString::number(int(call.status));
  if (const ThinkingStep* step = shownThinkingStep(message_)) {
    parts << step->title << step->content.value_or(QString()) << step->statusKey.value_or(QString())
          << QString::number(message_.isStreaming);
  }
  if (message_.confirmationRequest) parts << QString::fromStdString(message_.confirmationRequest->dump());
  // The embedded pieces in order; the markdown between them only by count.
  if (message_.type != AgentMessageType::user) {
    const ShownBody& shown = shown_;
    // Only whether the text is cut: a delta past the cut changes no view but the notice.
    parts << QString::number(shown.hidden > 0) << QString::number(showAll_) << QString::number(bool(restDocument_));
    for (const auto& piece : shown.pieces) {
      parts << QString::number(int(piece.kind));
      if (piece.kind != BodyPiece::Kind::markdown) {
        parts << piece.widgetId << (piece.spec ? QString::fromStdString(piece.spec->dump()) : QString()) << piece.error.value_or(QString())
              << piece.text << piece.prompt;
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
  // Cut once per change: the key, the texts and a rebuild all read it.
  shown_ = limitShownBody(bodyPieces(message_, 2 * kShownTextLimit));
  // A finished message is shown without the fade.
  if (!isStreamingNow(message_) && graphicsEffect()) endEntranceFade();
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
  body->setMarkdownText(text);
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
  if (hiddenNotice_) hiddenNotice_->setText(hiddenNoticeText(shown.hidden, isStreamingNow(message_)));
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
      if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(piece.bodies[0].data())) body->setMarkdownText(wholes[i]);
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
        if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(piece.bodies[size_t(b)].data())) body->setMarkdownText(texts[i][b]);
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
  MarkdownWidgetRegistry::instance().release(this);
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
  auto* bubble = new MessageCard(theme.colorScheme.primaryContainer, row);
  bubble->setObjectName(QStringLiteral("agentChatUserMessage"));
  bubble->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(bubble);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(4);
  auto* label = messageLabel(message_.content, theme.bodyMedium, theme.colorScheme.onPrimaryContainer, bubble);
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

QWidget* AgentMessageWidget::buildWidgetView(const QString& embedId, const std::optional<Json>& spec, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  if (!spec) {
    auto* card = messageLabel(QStringLiteral("Widget Parse Error: ") + embedId + QStringLiteral("\nWidget not found"), theme.labelSmall,
                           theme.colorScheme.error, parent);
    card->setObjectName(QStringLiteral("agentChatWidgetError"));
    return card;
  }
  const QString key = embedId + QChar(0x1F) + QString::fromStdString(spec->dump());
  if (auto it = embedViews_.find(key); it != embedViews_.end() && it->second) {
    it->second->setParent(parent);
    it->second->show();
    return it->second;
  }
  auto* card = new MessageCard(theme.colorScheme.surfaceContainerLow, parent, theme.colorScheme.outlineVariant);
  card->setObjectName(QStringLiteral("agentChatWidget"));
  card->setProperty("embedId", embedId);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 8, 6, 8);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->setSpacing(4);
  auto* titleLabel = new ElidedLabel(renderedWidgetDisplayName(embedId, *spec), card);
  titleLabel->setObjectName(QStringLiteral("agentChatWidgetTitle"));
  titleLabel->setFont(theme.labelMedium.font());
  header->addWidget(titleLabel, 1);
  // The body: the widget, or its specification as JSON while the configuration is shown.
  QWidget* view = nullptr;
  if (widgetFactory()) {
    try {
      view = widgetFactory()(*spec, card);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error building widget ") + embedId, QString::fromUtf8(e.what()));
    }
  }
  if (view) {
    view->setMinimumHeight(std::max(view->minimumHeight(), 180));
  } else {
    QString kind = jsonString(*spec, "view");
    if (kind.isEmpty() && spec->contains("presentation")) kind = jsonString((*spec)["presentation"], "view");
    view = messageLabel(kind, theme.labelSmall, theme.colorScheme.onSurfaceVariant, card);
  }
  const QString config = formatJsonData(*spec);
  QPointer<QWidget> cardRef(card);
  QPointer<QWidget> viewRef(view);
  // A default that goes where the application sends it; a failure is logged and said in a toast.
  using Destination = std::function<void(const Json&, QWidget*)> ChatWidgetDestinations::*;
  auto leadsTo = [cardRef](Destination where, QString missing, QString logged, QString toast) {
    return [cardRef, where, missing, logged, toast](const Json& widget) {
      if (!cardRef) return;
      try {
        const auto& go = widgetDestinations().*where;
        if (!go) throw std::runtime_error(missing.toStdString());
        go(widget, cardRef);
      } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        if (logged.endsWith(QLatin1String(": "))) {
          getLogger().error(logged + error);
        } else {
          getLogger().error(logged, error);
        }
        ui::showVadavuvErrorSnackbar(cardRef, QStringLiteral("Error"), toast + error);
      }
    };
  };
  RenderedWidgetAction addToDashboard{QStringLiteral("add_to_dashboard"), QStringLiteral("Add to dashboard"),
                                      leadsTo(&ChatWidgetDestinations::addToDashboard, QStringLiteral("no dashboards to add to"),
                                              QStringLiteral("Error showing add to dashboard dialog: "), QStringLiteral("Error: ")),
                                      ui::LucideIcon::plus};
  RenderedWidgetAction openInExplorer{QStringLiteral("open_in_explorer"), QStringLiteral("Open in Explorer"),
                                      leadsTo(&ChatWidgetDestinations::openInExplorer, QStringLiteral("the metrics explorer is not available"),
                                              QStringLiteral("Error opening widget in explorer"),
                                              QStringLiteral("Failed to open widget in Explorer: ")),
                                      ui::LucideIcon::externalLink,
                                      [](const Json& widget) { return jsonString(widget, "type") == QLatin1String("graph"); }};
  // The configuration's box is made when first shown: most cards never show it.
  RenderedWidgetAction toggleConfig{QStringLiteral("toggle_config"), QStringLiteral("Toggle widget configuration"), [cardRef, viewRef, config](const Json&) {
    if (!cardRef || !viewRef) return;
    auto* box = cardRef->findChild<QPlainTextEdit*>(QStringLiteral("agentChatWidgetConfig"), Qt::FindDirectChildrenOnly);
    if (!box) {
      box = static_cast<QPlainTextEdit*>(jsonBox(config, 400, cardRef));
      box->setObjectName(QStringLiteral("agentChatWidgetConfig"));
      box->hide();
      cardRef->layout()->addWidget(box);
    }
    const bool showConfig = box->isHidden();
    box->setVisible(showConfig);
    viewRef->setVisible(!showConfig);
  }, static_cast<ui::LucideIcon>(0xE093)};
  const RenderedWidgetActionsConfig actionsConfig = actions_ ? actions_->widgetActions : RenderedWidgetActionsConfig{};
  const bool phone = ui::app_layout::isMobileSize(window());
  for (const auto& action : actionsConfig.getAllActions(*spec, addToDashboard, openInExplorer, toggleConfig)) {
    auto* button = new ui::VadavuvIconButton(action.icon, 16, phone, card);
    button->setObjectName(QStringLiteral("agentChatWidgetAction_") + action.id);
    button->setTooltipText(action.tooltip);
    auto handler = action.onPressed;
    const Json widget = *spec;
    // After the click: an action may open a dialog or leave the page.
    QPointer<QWidget> self(this);
    button->setOnPressed([self, handler, widget] {
      QTimer::singleShot(0, self, [handler, widget] {
        if (handler) handler(widget);
      });
    });
    header->addWidget(button);
  }
  auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 16, phone, card);
  copy->setObjectName(QStringLiteral("agentChatWidgetCopy"));
  copy->setTooltipText(QStringLiteral("Copy configuration"));
  QPointer<QWidget> self(this);
  copy->setOnPressed([config, self] {
    copyToClipboard(config);
    if (self) ui::showVadavuvSuccessSnackbar(self, QStringLiteral("Copied"), QStringLiteral("Widget configuration copied to clipboard"));
  });
  header->addWidget(copy);
  column->addLayout(header);
  column->addWidget(view);
  embedViews_[key] = card;
  return card;
}

QWidget* AgentMessageWidget::buildConfirmation(const Json& request, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("agentChatConfirmation"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(6);
  const QString prompt = jsonString(request, "confirmationPrompt");
  if (!prompt.isEmpty()) column->addWidget(messageLabel(prompt, theme.bodyMedium, theme.colorScheme.onSurface, box));
  const QString status = jsonString(request, "status");
  const QString selected = jsonString(request, "selectedOptionId");
  const auto options = request.find("confirmationOptions");
  if (options == request.end() || !options->is_array()) return box;
  for (const auto& option : *options) {
    const QString id = jsonString(option, "id");
    const QString label = jsonString(option, "label");
    auto* button = new ui::VadavuvOutlinedButton(label, box);
    button->setObjectName(QStringLiteral("agentChatConfirmationOption_") + id);
    button->setTextColor(messageAccent());
    const bool open = status.isEmpty() || status == QLatin1String("pending") || status == QLatin1String("failed");
    button->setEnabled(open || id == selected);
    const QString messageId = message_.id;
    const AgentMessageActions* actions = actions_;
    if (open) {
      button->setOnPressed([actions, messageId, id, label] {
        if (actions && actions->confirm) actions->confirm(messageId, id, label);
      });
    }
    column->addWidget(button, 0, Qt::AlignLeft);
  }
  return box;
}

QWidget* AgentMessageWidget::buildThinkingStep(const ThinkingStep& step, bool active, QWidget* parent) {
  const QString title = localizedThinkingTitle(step);
  if (title.isEmpty()) return nullptr;
  const auto& theme = ui::currentTheme();
  auto* card = new MessageCard(theme.colorScheme.surfaceContainerLow, parent, theme.colorScheme.outlineVariant);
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
    icon->setColor(messageAccent());
    markLayout->addWidget(icon, 0, Qt::AlignCenter);
  }
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* titleLabel = messageLabel(title, theme.bodyMedium, ui::withOpacity(theme.colorScheme.onSurface, 0.9), card);
  titleLabel->setObjectName(QStringLiteral("agentChatThinkingTitle"));
  texts->addWidget(titleLabel);
  const QString content = step.content.value_or(QString()).trimmed();
  if (!content.isEmpty()) {
    // Three lines; the rest on request.
    auto* details = new LineLimitedLabel(content, 3, card);
    details->setObjectName(QStringLiteral("agentChatThinkingContent"));
    details->setFont(theme.bodySmall.font());
    QPalette palette = details->palette();
    palette.setColor(QPalette::WindowText, ui::withOpacity(theme.colorScheme.onSurface, 0.6));
    details->setPalette(palette);
    details->setExpanded(thinkingExpanded_);
    texts->addWidget(details);
    auto* toggle = new ui::VadavuvTextButton(l10n::chatText(thinkingExpanded_ ? l10n::ChatText::showLess : l10n::ChatText::showMore), card);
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
  if (showAll_ && restDocument_) {
    auto* view = new ui::LaidOutDocumentView(restDocument_.get(), theme.colorScheme.onSurface, parent);
    view->setObjectName(QStringLiteral("agentChatWholeAnswer"));
    // At most 600 px, and no more than half a small window, which must still show the composer.
    const int room = window() && window()->height() > 0 ? std::max(200, window()->height() / 2) : 600;
    view->setFixedHeight(std::min({600, room, view->sizeHint().height() + 4}));
    return view;
  }
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("agentChatHiddenText"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  const bool streaming = isStreamingNow(message_);
  auto* notice = messageLabel(showAll_ ? QStringLiteral("Laying out the rest of the answer…") : hiddenNoticeText(hidden, streaming),
                              theme.bodyMedium, theme.colorScheme.onSurfaceVariant, row);
  notice->setObjectName(QStringLiteral("agentChatHiddenTextNotice"));
  if (!showAll_) hiddenNotice_ = notice;
  layout->addWidget(notice, 1);
  auto* button = new ui::VadavuvOutlinedButton(QStringLiteral("Show all"), row);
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

void AgentMessageWidget::showAllText() {
  if (showAll_) return;
  showAll_ = true;
  const QString rest = hiddenText(bodyPieces(message_));
  auto style = ui::createVadavuvMarkdownStyleSheet();
  QPointer<AgentMessageWidget> self(this);
  // Laid out at the width the box will give it (less its scroll bar).
  ui::layOutMarkdownOffThread(this, rest, style, std::max(100, width() - 16), [self](std::unique_ptr<QTextDocument> document) {
    if (!self) return;
    self->restDocument_ = std::move(document);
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
  auto* name = messageLabel(QStringLiteral("vadavuv.ai"), theme.labelMedium, messageAccent(), box);
  name->setObjectName(QStringLiteral("agentChatAssistantName"));
  column->addWidget(name);
  const bool streaming = isStreamingNow(message_);
  // Tool results first (a "message" result is the answer itself), oldest first.
  std::vector<size_t> results;
  for (size_t i = 0; i < message_.toolResults.size(); ++i) {
    if (message_.toolResults[i].toolName != QLatin1String("message")) results.push_back(i);
  }
  std::stable_sort(results.begin(), results.end(), [this](size_t a, size_t b) {
    return message_.toolResults[a].timestamp.microseconds() < message_.toolResults[b].timestamp.microseconds();
  });
  for (const size_t i : results) column->addWidget(buildToolResult(message_.toolResults[i], int(i), box));
  if (const ThinkingStep* step = shownThinkingStep(message_)) {
    if (QWidget* thinking = buildThinkingStep(*step, message_.isStreaming, box)) column->addWidget(thinking);
  }
  // The plan stands over the composer (the chat's plan card), not in the message.
  // Widgets the show-widget tool built for this message while the chat is open.
  for (const auto& rendered : message_.renderedWidgets) {
    MarkdownWidgetRegistry::instance().registerWidget(rendered.widgetId, rendered.vadavuvWidget, this);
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
      case BodyPiece::Kind::widget: {
        if (piece.error) {
          getLogger().warning(QStringLiteral("Failed to parse widget configuration: ") + *piece.error);
          auto* error = messageLabel(QStringLiteral("Widget Parse Error: ") + piece.widgetId + QStringLiteral("\n") + *piece.error,
                                     theme.labelSmall, theme.colorScheme.error, box);
          error->setObjectName(QStringLiteral("agentChatWidgetError"));
          column->addWidget(error);
          break;
        }
        std::optional<Json> spec = piece.spec;
        if (spec) {
          MarkdownWidgetRegistry::instance().registerWidget(piece.widgetId, *spec, this);
        } else {
          spec = MarkdownWidgetRegistry::instance().spec(piece.widgetId);
        }
        column->addWidget(buildWidgetView(piece.widgetId, spec, box));
        break;
      }
      case BodyPiece::Kind::question: {
        const AgentMessageActions* actions = actions_;
        const QString prompt = piece.prompt;
        column->addWidget(new QuestionPrompt(piece.text, [actions, prompt] {
          if (actions && actions->injectText) actions->injectText(prompt);
        }, box));
        break;
      }
    }
  }
  if (shown.hidden > 0) column->addWidget(buildHiddenText(shown.hidden, box));
  // Nothing to show yet while the answer is on its way: the grey placeholder.
  const bool waiting = message_.status == AgentMessageStatus::sending || message_.status == AgentMessageStatus::processing ||
                       message_.status == AgentMessageStatus::streaming || message_.status == AgentMessageStatus::toolProgress;
  if (pieces.empty() && results.empty() && !shownThinkingStep(message_) && message_.renderedWidgets.empty() && waiting) {
    column->addWidget(new ui::components::SkeletonShimmer(box));
  }
  if (streaming && !pieces.empty()) {
    column->addWidget(new StreamingCursor(ui::createVadavuvMarkdownStyleSheet().body, textColor, box), 0, Qt::AlignLeft);
  }
  if (message_.status == AgentMessageStatus::toolProgress && message_.currentToolName) {
    QString text = message_.currentToolMessage.value_or(QStringLiteral("Running ") + toolDisplayName(*message_.currentToolName));
    if (message_.currentToolIndex && message_.totalTools && *message_.totalTools > 1) {
      text += QStringLiteral(" (%1 / %2)").arg(*message_.currentToolIndex + 1).arg(*message_.totalTools);
    }
    auto* progress = messageLabel(text, theme.labelSmall, theme.colorScheme.onSurfaceVariant, box);
    progress->setObjectName(QStringLiteral("agentChatToolProgress"));
    column->addWidget(progress);
  }
  if (std::any_of(message_.pendingToolCalls.begin(), message_.pendingToolCalls.end(),
                  [this](const PendingToolCall& c) { return awaitsDecision(c); })) {
    column->addWidget(buildApprovalCard(box));
  }
  if (message_.confirmationRequest && message_.confirmationRequest->is_object()) {
    column->addWidget(buildConfirmation(*message_.confirmationRequest, box));
  }
  if (!streaming) column->addWidget(buildActions(box), 0, Qt::AlignLeft);
  return box;
}

bool AgentMessageWidget::awaitsDecision(const PendingToolCall& call) const {
  // A call still in the list when its answer was stopped was never decided: its card stays
  // for the user to see what was asked, with nothing left to press.
  return call.status == ToolCallApprovalStatus::pending ||
         (call.status == ToolCallApprovalStatus::rejected && message_.status == AgentMessageStatus::cancelled);
}

QWidget* AgentMessageWidget::buildApprovalCard(QWidget* parent) {
  const auto& theme = ui::currentTheme();
  std::vector<const PendingToolCall*> pending;
  for (const auto& call : message_.pendingToolCalls) {
    if (awaitsDecision(call)) pending.push_back(&call);
  }
  const bool open = message_.status != AgentMessageStatus::cancelled;
  auto* card = new MessageCard(theme.colorScheme.surfaceContainer, parent, theme.colorScheme.outlineVariant);
  card->setObjectName(QStringLiteral("agentChatApprovalCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->addWidget(messageLabel(QStringLiteral("Tool Approval Required"), theme.titleSmall, theme.colorScheme.onSurface, card), 1);
  const AgentMessageActions* actions = actions_;
  if (pending.size() > 1) {
    std::vector<QString> ids;
    for (const auto* call : pending) ids.push_back(call->id);
    auto* rejectAll = new ui::VadavuvButtonDestructive(QStringLiteral("Reject All"), card);
    rejectAll->setObjectName(QStringLiteral("agentChatRejectAll"));
    rejectAll->setOnPressed([actions, ids] {
      if (!actions || !actions->reject) return;
      for (const auto& id : ids) actions->reject(id, std::nullopt);
    });
    rejectAll->setEnabled(open);
    header->addWidget(rejectAll);
    auto* approveAll = new ui::VadavuvButton(QStringLiteral("Approve All"), card);
    approveAll->setObjectName(QStringLiteral("agentChatApproveAll"));
    approveAll->setOnPressed([actions, ids] {
      if (!actions || !actions->approve) return;
      for (const auto& id : ids) actions->approve(id);
    });
    approveAll->setEnabledInput(open);
    header->addWidget(approveAll);
  }
  column->addLayout(header);
  const int n = int(pending.size());
  const QString explanation = open ? QStringLiteral("The following %1 tool%2 require%3 your approval before execution.")
                                         .arg(n)
                                         .arg(n == 1 ? QString() : QStringLiteral("s"))
                                         .arg(n == 1 ? QStringLiteral("s") : QString())
                                   : QStringLiteral("The answer was stopped before this was decided; nothing ran.");
  column->addWidget(messageLabel(explanation, theme.bodySmall, theme.colorScheme.onSurfaceVariant, card));
  QPointer<AgentMessageWidget> self(this);
  for (const auto* call : pending) {
    const QString id = call->id;
    auto* callCard = new MessageCard(theme.colorScheme.surface, card, theme.colorScheme.outlineVariant);
    callCard->setObjectName(QStringLiteral("agentChatApproval_") + id);
    auto* callColumn = new QVBoxLayout(callCard);
    callColumn->setContentsMargins(10, 8, 10, 8);
    callColumn->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(messageLabel(toolDisplayName(call->toolName), theme.labelLarge, theme.colorScheme.onSurface, callCard));
    if (call->description) titles->addWidget(messageLabel(*call->description, theme.labelSmall, theme.colorScheme.onSurfaceVariant, callCard));
    top->addLayout(titles, 1);
    const bool expanded = expandedCalls_[id];
    auto* toggle = new ui::VadavuvIconButton(expanded ? ui::LucideIcon::chevronUp : ui::LucideIcon::chevronDown, 14, true, callCard);
    toggle->setObjectName(QStringLiteral("agentChatApprovalDetails"));
    toggle->setTooltipText(QStringLiteral("Tool call details"));
    toggle->setOnPressed([self, id] {
      QTimer::singleShot(0, self, [self, id] {
        if (!self) return;
        self->expandedCalls_[id] = !self->expandedCalls_[id];
        self->rebuild();
      });
    });
    top->addWidget(toggle);
    callColumn->addLayout(top);
    if (expanded && !call->arguments.empty()) {
      auto* paramsRow = new QHBoxLayout;
      paramsRow->addWidget(messageLabel(QStringLiteral("Parameters:"), theme.labelMedium, theme.colorScheme.onSurface, callCard), 1);
      auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 14, true, callCard);
      copy->setObjectName(QStringLiteral("agentChatCopyArguments"));
      copy->setTooltipText(QStringLiteral("Copy arguments"));
      const QString args = formatJsonData(call->arguments);
      copy->setOnPressed([self, args] {
        copyToClipboard(args);
        if (self) ui::showVadavuvSuccessSnackbar(self, QStringLiteral("Copied"), QStringLiteral("Arguments copied to clipboard"));
      });
      paramsRow->addWidget(copy);
      const bool raw = rawJson_[id];
      auto* view = new ui::VadavuvIconButton(raw ? ui::LucideIcon::eye : static_cast<ui::LucideIcon>(0xE093), 14, true, callCard);
      view->setObjectName(QStringLiteral("agentChatParametersView"));
      view->setTooltipText(raw ? QStringLiteral("Show formatted view") : QStringLiteral("Show raw JSON"));
      view->setOnPressed([self, id] {
        QTimer::singleShot(0, self, [self, id] {
          if (!self) return;
          self->rawJson_[id] = !self->rawJson_[id];
          self->rebuild();
        });
      });
      paramsRow->insertWidget(1, view);
      callColumn->addLayout(paramsRow);
      // The metric query reads as a summary unless the user asks for the JSON.
      if (!raw && isVadavuvQueryTool(call->toolName)) {
        callColumn->addWidget(new VadavuvQueryParameterVisualizerWidget(call->arguments, callCard));
      } else {
        auto* json = new ui::components::JsonHighlightedWidget(call->arguments, 200, callCard);
        json->setObjectName(QStringLiteral("agentChatArgumentsJson"));
        callColumn->addWidget(json);
      }
    }
    if (!rejectingCalls_[id] || !open) {
      auto* buttons = new QHBoxLayout;
      auto* reject = new ui::VadavuvButtonDestructive(QStringLiteral("Reject"), callCard);
      reject->setObjectName(QStringLiteral("agentChatReject"));
      reject->setIcon(ui::LucideIcon::triangleAlert);
      reject->setOnPressed([self, id] {
        QTimer::singleShot(0, self, [self, id] {
          if (!self) return;
          self->rejectingCalls_[id] = true;
          self->rebuild();
        });
      });
      auto* approve = new ui::VadavuvButton(QStringLiteral("Approve"), callCard);
      approve->setObjectName(QStringLiteral("agentChatApprove"));
      approve->setIcon(ui::LucideIcon::check);
      approve->setOnPressed([self, actions, id] {
        // The card goes with the decision; the click finishes first.
        QTimer::singleShot(0, self, [actions, id] {
          if (actions && actions->approve) actions->approve(id);
        });
      });
      reject->setEnabled(open);
      approve->setEnabledInput(open);
      buttons->addWidget(reject, 1);
      buttons->addWidget(approve, 1);
      callColumn->addLayout(buttons);
      auto* always = new ui::VadavuvOutlinedButton(QStringLiteral("Approve & Don't Ask Again"), callCard);
      always->setObjectName(QStringLiteral("agentChatApproveDontAsk"));
      always->setOnPressed([self, actions, id] {
        QTimer::singleShot(0, self, [actions, id] {
          if (actions && actions->approveAndDontAskAgain) actions->approveAndDontAskAgain(id);
        });
      });
      always->setEnabled(open);
      // The outlined button draws no disabled state of its own.
      if (!open) always->setTextColor(ui::withOpacity(theme.colorScheme.onSurface, 0.38));
      callColumn->addWidget(always);
    } else {
      callColumn->addWidget(messageLabel(QStringLiteral("Provide instructions to AI (optional):"), theme.labelMedium,
                                      theme.colorScheme.onSurface, callCard));
      auto* field = new QPlainTextEdit(callCard);
      field->setObjectName(QStringLiteral("agentChatRejectInstructions"));
      field->setPlaceholderText(QStringLiteral("e.g., Use a different query approach..."));
      field->setPlainText(instructions_[id]);
      field->setFixedHeight(field->fontMetrics().lineSpacing() * 2 + 16);
      connect(field, &QPlainTextEdit::textChanged, this, [this, field, id] { instructions_[id] = field->toPlainText(); });
      callColumn->addWidget(field);
      QTimer::singleShot(0, field, [field] { field->setFocus(); });
      auto* buttons = new QHBoxLayout;
      auto* cancel = new ui::VadavuvOutlinedButton(QStringLiteral("Cancel"), callCard);
      cancel->setObjectName(QStringLiteral("agentChatRejectCancel"));
      cancel->setOnPressed([self, id] {
        QTimer::singleShot(0, self, [self, id] {
          if (!self) return;
          self->rejectingCalls_[id] = false;
          self->rebuild();
        });
      });
      auto* confirm = new ui::VadavuvButtonDestructive(QStringLiteral("Reject"), callCard);
      confirm->setObjectName(QStringLiteral("agentChatRejectConfirm"));
      confirm->setOnPressed([self, actions, id] {
        QTimer::singleShot(0, self, [self, actions, id] {
          if (!self) return;
          const QString text = self->instructions_[id].trimmed();
          if (actions && actions->reject) actions->reject(id, text.isEmpty() ? std::nullopt : std::optional<QString>(text));
        });
      });
      buttons->addWidget(cancel, 1);
      buttons->addWidget(confirm, 1);
      callColumn->addLayout(buttons);
    }
    column->addWidget(callCard);
  }
  return card;
}

QWidget* AgentMessageWidget::buildToolResult(const AgentToolResult& result, int index, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* card = new MessageCard(theme.colorScheme.surfaceContainerLow, parent, theme.colorScheme.outlineVariant);
  card->setObjectName(QStringLiteral("agentChatToolResult"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 6, 6, 6);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  auto* mark = messageLabel(result.success ? QStringLiteral("✓") : QStringLiteral("✕"), theme.labelLarge,
                         result.success ? QColor(0xFF2E7D32) : theme.colorScheme.error, card);
  mark->setObjectName(result.success ? QStringLiteral("agentChatToolResultOk") : QStringLiteral("agentChatToolResultFailed"));
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->addWidget(messageLabel(result.toolName, theme.labelMedium, theme.colorScheme.onSurface, card));
  if (result.messageToUser && !result.messageToUser->isEmpty()) {
    auto* message = messageLabel(*result.messageToUser, theme.labelSmall, theme.colorScheme.onSurfaceVariant, card);
    message->setMaximumHeight(message->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(message);
  }
  if (isCutToolValue(result.result)) {
    auto* cut = messageLabel(QStringLiteral("Result cut to its first 512 KB for the chat history"), theme.labelSmall,
                             QColor(0xFFFB8C00), card);
    cut->setObjectName(QStringLiteral("agentChatToolResultCut"));
    texts->addWidget(cut);
  }
  if (result.toolName.toLower().contains(QStringLiteral("query")) && result.metadata) {
    const auto warnings = result.metadata->find("validationWarnings");
    if (warnings != result.metadata->end() && warnings->is_array() && !warnings->empty()) {
      texts->addWidget(messageLabel(QStringLiteral("%1 warnings").arg(warnings->size()), theme.labelSmall, QColor(0xFFFB8C00), card));
    }
  }
  row->addLayout(texts, 1);
  const QString key = QString::number(index);
  const bool open = expandedResults_[key];
  auto* toggle = new ui::VadavuvIconButton(open ? ui::LucideIcon::chevronUp : ui::LucideIcon::chevronDown, 14, true, card);
  toggle->setObjectName(QStringLiteral("agentChatToolResultDetails"));
  toggle->setTooltipText(QStringLiteral("Tool call details"));
  QPointer<AgentMessageWidget> self(this);
  toggle->setOnPressed([self, key] {
    QTimer::singleShot(0, self, [self, key] {
      if (!self) return;
      self->expandedResults_[key] = !self->expandedResults_[key];
      self->rebuild();
    });
  });
  row->addWidget(toggle, 0, Qt::AlignTop);
  column->addLayout(row);
  if (open) {
    column->addWidget(messageLabel(QStringLiteral("Tool Call Information:"), theme.labelMedium, theme.colorScheme.onSurface, card));
    column->addWidget(messageLabel(QStringLiteral("Tool Name: ") + result.toolName, theme.labelSmall, theme.colorScheme.onSurfaceVariant, card));
    column->addWidget(messageLabel(QStringLiteral("Status: ") + (result.success ? QStringLiteral("Success") : QStringLiteral("Failed")),
                                theme.labelSmall, result.success ? QColor(0xFF2E7D32) : theme.colorScheme.error, card));
    column->addWidget(messageLabel(QStringLiteral("Executed At: ") + isoText(result.timestamp), theme.labelSmall,
                                theme.colorScheme.onSurfaceVariant, card));
    const QString args = result.arguments && !result.arguments->empty() ? formatJsonData(*result.arguments) : QString();
    if (!args.isEmpty()) {
      auto* argsRow = new QHBoxLayout;
      argsRow->setSpacing(4);
      argsRow->addWidget(messageLabel(QStringLiteral("Tool Arguments:"), theme.labelMedium, theme.colorScheme.onSurface, card));
      auto* info = messageLabel(QString(QChar(char16_t(0xE0F9))), theme.labelMedium, theme.colorScheme.onSurfaceVariant, card);
      info->setFont(ui::lucideFont(12));
      info->setToolTip(QStringLiteral("The AI will have access to this data temporarily for this chat session. Chat sessions are active for one day."));
      argsRow->addWidget(info);
      argsRow->addStretch(1);
      column->addLayout(argsRow);
      auto* json = new ui::components::JsonHighlightedWidget(*result.arguments, 200, card);
      json->setObjectName(QStringLiteral("agentChatArgumentsJson"));
      column->addWidget(json);
    }
    if (!result.result.is_null() || !result.arguments) {
      const QString text = formatJsonData(result.result);
      if (text != args) {
        column->addWidget(messageLabel(QStringLiteral("Tool Result:"), theme.labelMedium, theme.colorScheme.onSurface, card));
        auto* box = jsonBox(text, 200, card);
        box->setObjectName(QStringLiteral("agentChatToolResultJson"));
        column->addWidget(box);
      }
    }
    if (result.error) {
      column->addWidget(messageLabel(QStringLiteral("Error:"), theme.labelMedium, theme.colorScheme.error, card));
      column->addWidget(jsonBox(*result.error, 200, card, ui::withOpacity(theme.colorScheme.error, 0.08)));
    }
    if (result.metadata && !result.metadata->empty()) {
      column->addWidget(messageLabel(QStringLiteral("Additional Metadata:"), theme.labelMedium, theme.colorScheme.onSurface, card));
      column->addWidget(jsonBox(formatJsonData(*result.metadata), 150, card));
    }
  }
  if (!isTemplatePreviewResult(result)) return card;
  // A template widget the assistant created: its live preview above the card.
  try {
    const QString widgetId = jsonString(result.result, "widget_id");
    QString title = jsonString(result.result, "widget_name");
    if (title.isEmpty()) title = QStringLiteral("Training Template");
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("agentChatTemplatePreview"));
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    stack->addWidget(buildWidgetView(widgetId.isEmpty() ? QStringLiteral("template_preview") : widgetId,
                                     templatePreviewSpec(widgetId, title, QDateTime::currentDateTime()), holder));
    card->setParent(holder);
    stack->addWidget(card);
    return holder;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error building training template preview"), QString::fromUtf8(e.what()));
    return card;
  }
}

bool isTemplatePreviewResult(const AgentToolResult& result) {
  if (result.toolName != QLatin1String("create_or_update_dashboard_widget") || !result.success || !result.result.is_object()) return false;
  const auto type = result.result.find("widget_type");
  return type != result.result.end() && type->is_string() && type->get<std::string>() == "trainingSessionTemplate";
}

Json templatePreviewSpec(const QString& widgetId, const QString& title, const QDateTime& now) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = widgetId;
  spec.title = title;
  spec.kind = ui::WidgetKind::visualization;
  spec.layout.x = 0;
  spec.layout.y = 0;
  spec.layout.z = 0;
  spec.layout.width = 4;
  spec.layout.height = 3;
  ui::EntitySelectionData data;
  data.source = QStringLiteral("templates");
  data.entityIds = std::vector<QString>{widgetId};
  spec.data = data;
  spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::trainingSessionTemplate);
  spec.timeRange = ui::VadavuvTimeRange::defaultTimeRange(now);
  return spec.toMap();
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
  copy->setTooltipText(QStringLiteral("Copy"));
  const QString text = message_.content;
  copy->setOnPressed([self, text] {
    copyToClipboard(text);
    if (self) ui::showVadavuvSuccessSnackbar(self, QStringLiteral("Copied"), QStringLiteral("Message copied to clipboard"));
  });
  layout->addWidget(copy);
  const AgentMessageActions* actions = actions_;
  const QString id = message_.id;
  if (message_.type == AgentMessageType::user || message_.status == AgentMessageStatus::failed) {
    auto* retry = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 13, true, row);
    retry->setObjectName(QStringLiteral("agentChatRetry"));
    retry->setTooltipText(QStringLiteral("Retry"));
    retry->setOnPressed([self, actions, id] {
      QTimer::singleShot(0, self, [actions, id] {
        if (actions && actions->retry) actions->retry(id);
      });
    });
    layout->addWidget(retry);
  }
  auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 13, true, row);
  remove->setObjectName(QStringLiteral("agentChatDelete"));
  remove->setTooltipText(QStringLiteral("Delete"));
  remove->setOnPressed([self, actions, id] {
    QTimer::singleShot(0, self, [actions, id] {
      if (actions && actions->remove) actions->remove(id);
    });
  });
  layout->addWidget(remove);
  if (message_.processingTimeMs && message_.type != AgentMessageType::user) {
    layout->addSpacing(6);
    layout->addWidget(messageLabel(QStringLiteral("%1 s").arg(double(*message_.processingTimeMs) / 1000.0, 0, 'f', 1),
                                ui::currentTheme().labelSmall, ui::currentTheme().colorScheme.onSurfaceVariant, row));
  }
  return row;
}

}  // namespace vadavuv::assistant
