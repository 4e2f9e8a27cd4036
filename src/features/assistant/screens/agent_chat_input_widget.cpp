#include "features/assistant/screens/agent_chat_input_widget.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_plan_progress_header.h"

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/info_bar_tooltips.h"
#include "features/search/domain/attachment_converter.h"
#include "features/assistant/state/agent_chat_state.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <set>


namespace vadavuv::assistant {

// The mention suggestions: a list over the window under (or above) the field; keys stay in the
// field, which moves the highlight.
class MentionSuggestionList : public QWidget {
 public:
  MentionSuggestionList(std::function<void(int)> choose, QWidget* parent) : QWidget(parent), choose_(std::move(choose)) {
    setObjectName(QStringLiteral("agentChatMentionList"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(4, 8, 4, 8);
    column_->setSpacing(0);
    hide();
  }
  void setOptions(const std::vector<search::SearchResult>& options, int highlighted) {
    while (QLayoutItem* item = column_->takeAt(0)) {
      if (item->widget()) {
        item->widget()->hide();
        item->widget()->deleteLater();
      }
      delete item;
    }
    const auto& theme = ui::currentTheme();
    for (size_t i = 0; i < options.size(); ++i) {
      auto* row = new MentionRow([this, i] { choose_(int(i)); }, this);
      row->setObjectName(QStringLiteral("agentChatMentionOption"));
      row->highlighted = int(i) == highlighted;
      auto* c = new QVBoxLayout(row);
      c->setContentsMargins(10, 4, 10, 4);
      c->setSpacing(0);
      QFont title = theme.bodySmall.font();
      title.setPixelSize(12);
      auto* name = chat_parts::textLabel(options[i].displayName, theme.bodySmall, theme.colorScheme.onSurface, row);
      name->setWordWrap(false);
      name->setFont(title);
      name->setAttribute(Qt::WA_TransparentForMouseEvents);
      c->addWidget(name);
      if (!options[i].previewText.isEmpty()) {
        QFont small = title;
        small.setPixelSize(10);
        auto* preview = chat_parts::textLabel(QString(), theme.bodySmall, ui::withOpacity(theme.colorScheme.onSurface, 0.6), row);
        preview->setWordWrap(false);
        preview->setFont(small);
        preview->setText(QFontMetrics(small).elidedText(options[i].previewText, Qt::ElideRight, 370));
        preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->addWidget(preview);
      }
      column_->addWidget(row);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& theme = ui::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(path, theme.colorScheme.surface);
    p.setPen(QPen(ui::withOpacity(theme.colorScheme.outline, 0.3), 1));
    p.drawPath(path);
  }

 private:
  class MentionRow : public QWidget {
   public:
    MentionRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
      setCursor(Qt::PointingHandCursor);
    }
    bool highlighted = false;

   protected:
    void paintEvent(QPaintEvent*) override {
      if (!highlighted) return;
      QPainter p(this);
      p.fillRect(rect(), ui::withOpacity(ui::currentTheme().colorScheme.primary, 0.12));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
      if (event->button() == Qt::LeftButton && onTap_) QTimer::singleShot(0, this, onTap_);
    }

   private:
    std::function<void()> onTap_;
  };

  std::function<void(int)> choose_;
  QVBoxLayout* column_ = nullptr;
};

// A chip that runs its action on a click.
class TapChip : public QLabel {
 public:
  TapChip(std::function<void(TapChip*)> onTap, QWidget* parent) : QLabel(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onTap_) {
      QPointer<TapChip> self(this);
      QTimer::singleShot(0, this, [self] {
        if (self && self->onTap_) self->onTap_(self);
      });
    }
  }

 private:
  std::function<void(TapChip*)> onTap_;
};

// The composer's round-cornered send and cancel buttons: a filled square with a glyph, or a
// turning arc while the send button waits.
class ComposerButton : public ui::ButtonBase {
 public:
  ComposerButton(char16_t glyph, QWidget* parent) : ui::ButtonBase(parent), glyph_(glyph), turn_(new QVariantAnimation(this)) {
    setCursor(Qt::PointingHandCursor);
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(1000);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  }
  void setColors(const QColor& fill, const QColor& content) {
    fill_ = fill;
    content_ = content;
    update();
  }
  void setSpinning(bool spinning) {
    if (spinning == spinning_) return;
    spinning_ = spinning;
    if (spinning) turn_->start();
    else turn_->stop();
    update();
  }
  void setSide(int side, int glyphSize, int spinnerSize) {
    glyphSize_ = glyphSize;
    spinnerSize_ = spinnerSize;
    setFixedSize(side, side);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = std::min<qreal>(24, width() / 2.0);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(path, fill_);
    if (isEnabled() && hoverLevel() > 0) p.fillPath(path, ui::withOpacity(QColor(Qt::white), 0.12 * hoverLevel()));
    if (spinning_) {
      const qreal s = spinnerSize_;
      const QRectF box((width() - s) / 2, (height() - s) / 2, s, s);
      p.setPen(QPen(content_, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawArc(box.adjusted(1, 1, -1, -1), int(-turn_->currentValue().toDouble() * 16), 270 * 16);
      return;
    }
    p.setFont(ui::lucideFont(glyphSize_));
    p.setPen(content_);
    p.drawText(rect(), Qt::AlignCenter, QString(QChar(glyph_)));
  }

 private:
  char16_t glyph_;
  QColor fill_, content_;
  bool spinning_ = false;
  int glyphSize_ = 18;
  int spinnerSize_ = 14;
  QVariantAnimation* turn_;
};

AgentChatInputWidget::AgentChatInputWidget(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("agentChatInput"));
  const bool narrow = ui::app_layout::isMobileSize(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 8, 8);
  column->setSpacing(2);
  field_ = new MentionTextEdit(this);
  field_->setObjectName(QStringLiteral("agentChatField"));
  field_->setPlaceholderText(options_.hintText);
  field_->setMaxLines(narrow ? 3 : 4);
  field_->setKeyHandler([this](QKeyEvent* event) { return handleKey(event); });
  column->addWidget(field_);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(12, 0, 0, 0);
  row->setSpacing(8);
  chips_ = new QWidget(this);
  chips_->setObjectName(QStringLiteral("agentChatAttachments"));
  new ui::FlowLayout(chips_, narrow ? 6 : 8, narrow ? 6 : 4);
  chips_->layout()->setContentsMargins(0, 0, 0, 0);
  row->addWidget(chips_, 1, Qt::AlignBottom);
  // While the assistant works: the cancel button, then the send slot.
  auto* stop = new ComposerButton(char16_t(0xE1B2), this);
  stop->setObjectName(QStringLiteral("agentChatStop"));
  stop->setToolTip(l10n::uiText(l10n::ChatText::chatCancelRequest));
  stop->setAccessibleName(l10n::uiText(l10n::ChatText::chatCancelRequest));
  stop->hide();
  stop->setOnPressed([this] {
    if (options_.onStop) options_.onStop();
    // The Stop button goes away with the turn; left with focus, Qt would hand it to the next
    // button in the chain, and a space typed for the next question would press that.
    focusField();
  });
  stop_ = stop;
  row->addWidget(stop_, 0, Qt::AlignBottom);
  auto* send = new ComposerButton(char16_t(0xE152), this);
  send->setObjectName(QStringLiteral("agentChatSend"));
  send->setToolTip(l10n::uiText(l10n::ChatText::chatSendMessage));
  send->setAccessibleName(l10n::uiText(l10n::ChatText::chatSendMessage));
  send_ = send;
  // The slot keeps its place while it is faded out.
  sendOpacity_ = new QGraphicsOpacityEffect(send_);
  sendOpacity_->setOpacity(0.0);
  send_->setGraphicsEffect(sendOpacity_);
  send_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  send_->setFocusPolicy(Qt::NoFocus);
  sendFade_ = new QVariantAnimation(this);
  sendFade_->setObjectName(QStringLiteral("agentChatSendFade"));
  sendFade_->setDuration(120);
  sendFade_->setEasingCurve(QEasingCurve::OutCubic);
  connect(sendFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { sendOpacity_->setOpacity(v.toDouble()); });
  row->addWidget(send_, 0, Qt::AlignBottom);
  column->addLayout(row);
  connect(field_, &QPlainTextEdit::textChanged, this, [this] {
    updateSendState();
    syncAttachmentsWithText();
    if (!applying_) mentionDismissed_ = false;
    loadMentionOptions();
  });
  connect(field_, &QPlainTextEdit::cursorPositionChanged, this, [this] { loadMentionOptions(); });
  connect(field_, &MentionTextEdit::focusChanged, this, [this](bool focused) {
    update();
    if (!focused && mentionList_) mentionList_->hide();
    if (focused) showMentionList();
  });
  send_->setOnPressed([this] { submit(); });
  if (window()) window()->installEventFilter(this);
  fitButtons();
  rebuildChips();
  updateSendState();
  // Phone and desktop metrics follow the window the composer ends up in.
  QPointer<AgentChatInputWidget> self(this);
  new ui::WindowWidthWatcher(this, [self] {
    if (!self) return;
    const bool mobile = ui::app_layout::isMobileSize(self);
    self->field_->setMaxLines(mobile ? 3 : 4);
    self->fitButtons();
    if (auto* flow = static_cast<ui::FlowLayout*>(self->chips_->layout())) flow->invalidate();
    self->rebuildChips();
  });
}

AgentChatInputWidget::~AgentChatInputWidget() {
  // The field outlives this object's members while its base class goes: it must not call back.
  disconnect(field_, nullptr, this, nullptr);
  field_->setKeyHandler({});
  tokens_.clear();
  delete mentionList_.data();
}

QString AgentChatInputWidget::text() const { return field_->toPlainText(); }

void AgentChatInputWidget::paintEvent(QPaintEvent*) {
  const auto& theme = ui::currentTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  p.fillPath(path, theme.colorScheme.dark ? theme.colorScheme.surfaceContainerHigh : QColor(Qt::white));
  const bool focused = field_->hasFocus();
  p.setPen(QPen(focused || loading_ ? ui::withOpacity(chat_parts::accent(), 0.85) : ui::withOpacity(theme.colorScheme.outline, 0.28), 1));
  p.drawPath(path);
}

bool AgentChatInputWidget::eventFilter(QObject* watched, QEvent* event) {
  // The list follows the field when the window moves or resizes.
  if (watched == window() && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && mentionList_ &&
      mentionList_->isVisible()) {
    showMentionList();
  }
  return QWidget::eventFilter(watched, event);
}

void AgentChatInputWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitChipRow();
}

// The chips wrap onto more lines as they grow; the row takes the height they need.
void AgentChatInputWidget::fitChipRow() {
  if (!chips_->isVisibleTo(this)) return;
  const int width = chips_->width() > 0 ? chips_->width() : std::max(100, this->width() - 80);
  const int h = chips_->layout()->heightForWidth(width);
  if (h > 0 && chips_->height() != h) chips_->setFixedHeight(h);
}

void AgentChatInputWidget::fitButtons() {
  const bool mobile = ui::app_layout::isMobileSize(this);
  static_cast<ComposerButton*>(send_)->setSide(mobile ? 38 : 30, mobile ? 20 : 18, mobile ? 18 : 14);
  static_cast<ComposerButton*>(stop_)->setSide(mobile ? 38 : 30, mobile ? 20 : 18, mobile ? 18 : 14);
}

void AgentChatInputWidget::updateSendState() {
  field_->setReadOnly(!enabled_ || loading_);
  field_->setEnabled(enabled_);
  const auto& scheme = ui::currentTheme().colorScheme;
  const bool hasText = !field_->toPlainText().trimmed().isEmpty();
  const bool canSend = enabled_ && !loading_ && hasText;
  auto* send = static_cast<ComposerButton*>(send_);
  send->setEnabled(canSend);
  const QColor onAccent = scheme.dark ? QColor(Qt::black) : QColor(Qt::white);
  send->setColors(canSend ? chat_parts::accent() : ui::withOpacity(scheme.outline, 0.3), canSend ? onAccent : ui::withOpacity(scheme.onSurface, 0.5));
  send->setSpinning(loading_ && showLoadingIndicator_);
  // An empty field while nothing runs has nothing to send: the slot fades out and lets taps through.
  const bool slotShown = hasText || loading_;
  if (slotShown != sendSlotShown_) {
    sendSlotShown_ = slotShown;
    send_->setAttribute(Qt::WA_TransparentForMouseEvents, !slotShown);
    send_->setFocusPolicy(slotShown ? Qt::StrongFocus : Qt::NoFocus);
    sendFade_->stop();
    sendFade_->setStartValue(sendOpacity_->opacity());
    sendFade_->setEndValue(slotShown ? 1.0 : 0.0);
    sendFade_->start();
  }
  auto* stop = static_cast<ComposerButton*>(stop_);
  stop->setColors(scheme.error, scheme.onError);
  stop_->setVisible(loading_ && options_.onStop);
}

void AgentChatInputWidget::setShowLoadingIndicator(bool show) {
  if (show == showLoadingIndicator_) return;
  showLoadingIndicator_ = show;
  updateSendState();
}

double AgentChatInputWidget::sendSlotOpacity() const { return sendOpacity_->opacity(); }

void AgentChatInputWidget::setEnabledInput(bool enabled) {
  enabled_ = enabled;
  updateSendState();
}

void AgentChatInputWidget::setLoading(bool loading) {
  loading_ = loading;
  updateSendState();
  update();
}

void AgentChatInputWidget::setHintText(const QString& hint) { field_->setPlaceholderText(hint); }

void AgentChatInputWidget::submit() {
  const QString text = field_->toPlainText().trimmed();
  if (text.isEmpty() || !enabled_ || loading_) return;
  // The host takes the text (and the attachments) first; clearing then reports the mentions gone.
  if (options_.onSubmit) options_.onSubmit(text);
  field_->clear();
  tokens_.clear();
  resetMention();
}

void AgentChatInputWidget::focusField() { field_->setFocus(Qt::OtherFocusReason); }

void AgentChatInputWidget::injectText(const QString& text) {
  const QString current = field_->toPlainText();
  field_->setPlainText(current.isEmpty() ? text : current + QStringLiteral(" ") + text);
  field_->setCursorPosition(int(field_->toPlainText().size()));
  field_->setFocus(Qt::OtherFocusReason);
}

void AgentChatInputWidget::setDataInfo(const QStringList& integrations, const QStringList& sportTypes) {
  integrations_ = integrations;
  sportTypes_ = sportTypes;
  rebuildChips();
}

void AgentChatInputWidget::setAutoApproval(bool on) {
  if (on == autoApproval_) return;
  autoApproval_ = on;
  rebuildChips();
}

void AgentChatInputWidget::setAttachments(const std::vector<AgentAttachment>& attachments) {
  attachments_ = attachments;
  rebuildChips();
}

void AgentChatInputWidget::openAttach() {
  QPointer<AgentChatInputWidget> self(this);
  if (ui::app_layout::isMobileSize(this)) {
    if (options_.onAttachPressed) options_.onAttachPressed();
    return;
  }
  AgentAttachmentPicker::showPopup(attachChip_, options_.search, [self](std::vector<AgentAttachment> chosen) {
    if (self && self->options_.onAttachmentsSelected) self->options_.onAttachmentsSelected(chosen);
  });
}

void AgentChatInputWidget::rebuildChips() {
  QLayout* flow = chips_->layout();
  while (QLayoutItem* item = flow->takeAt(0)) {
    if (item->widget()) {
      item->widget()->hide();
      item->widget()->deleteLater();
    }
    delete item;
  }
  attachChip_ = nullptr;
  const auto& theme = ui::currentTheme();
  const bool narrow = ui::app_layout::isMobileSize(this);
  if (options_.onAttachPressed || options_.onAttachmentsSelected) {
    QPointer<AgentChatInputWidget> self(this);
    auto* attach = new TapChip([self](TapChip*) {
      if (self) chat_parts::guarded(self, QStringLiteral("Error opening the attachments"), [&] { self->openAttach(); });
    }, chips_);
    attach->setObjectName(QStringLiteral("agentChatAttach"));
    attach->setToolTip(l10n::uiText(l10n::ChatText::chatAttachData));
    attach->setAccessibleName(l10n::uiText(l10n::ChatText::chatAttachData));
    attach->setText(QString(QChar(char16_t(0xE13D))));
    attach->setFont(ui::lucideFont(narrow ? 18 : 16));
    attach->setAlignment(Qt::AlignCenter);
    const bool dark = theme.colorScheme.dark;
    attach->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 4px; padding: %3px %4px; }")
                              .arg(dark ? QStringLiteral("white") : QStringLiteral("black"), dark ? QStringLiteral("black") : QStringLiteral("white"))
                              .arg(narrow ? 4 : 2)
                              .arg(narrow ? 8 : 6));
    attachChip_ = attach;
    flow->addWidget(attach);
  }
  if (!integrations_.isEmpty()) flow->addWidget(makeIntegrationsTooltipWidget(integrations_, chips_));
  if (!sportTypes_.isEmpty()) flow->addWidget(makeSportTypesTooltipWidget(sportTypes_, chips_));
  if (autoApproval_) {
    auto* chip = new QLabel(chips_);
    chip->setObjectName(QStringLiteral("agentChatAutoApprove"));
    chip->setTextFormat(Qt::RichText);
    chip->setText(QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px\">%3</span> %4")
                      .arg(ui::lucideFontFamily())
                      .arg(narrow ? 14 : 12)
                      .arg(QString(QChar(char16_t(0xE1B4))), l10n::uiText(l10n::ChatText::chatAutoApproveTools)));
    QFont f = theme.labelSmall.font();
    f.setPixelSize(narrow ? 12 : 11);
    f.setWeight(QFont::Medium);
    chip->setFont(f);
    chip->setToolTip(l10n::uiText(l10n::ChatText::chatChangeInSettings));
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 4px; padding: 1px 6px; }")
                            .arg(theme.colorScheme.primaryContainer.name(), theme.colorScheme.outlineVariant.name()));
    flow->addWidget(chip);
  }
  for (const auto& attachment : attachments_) {
    QPointer<AgentChatInputWidget> self(this);
    const QString id = attachment.id;
    auto* chip = new AgentAttachmentChip(attachment, [self, id] {
      if (self) self->removeAttachmentAndToken(id);
    }, true, std::nullopt, chips_);
    chip->setObjectName(QStringLiteral("agentChatAttachment_") + attachment.id);
    flow->addWidget(chip);
  }
  chips_->setVisible(flow->count() > 0);
  fitChipRow();
  QPointer<AgentChatInputWidget> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->fitChipRow();
  });
}

// ---- mentions ----

bool AgentChatInputWidget::handleKey(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool listOpen = options_.mentionConfig && options_.mentionConfig->enabled && !mentionOptions_.empty() && !mentionDismissed_;
  if (listOpen) {
    if (event->key() == Qt::Key_Down) {
      highlighted_ = (highlighted_ + 1) % int(mentionOptions_.size());
      showMentionList();
      return true;
    }
    if (event->key() == Qt::Key_Up) {
      highlighted_ = (highlighted_ + int(mentionOptions_.size()) - 1) % int(mentionOptions_.size());
      showMentionList();
      return true;
    }
    if (event->key() == Qt::Key_Escape) {
      mentionDismissed_ = true;
      if (mentionList_) mentionList_->hide();
      return true;
    }
    // "/" after a prefix that names one domain completes it: "@tr/" becomes "@training/".
    if (event->text() == QLatin1String("/") && parse_ && parse_->mode == AgentMentionMode::domain &&
        mentionOptions_.size() == 1 && domainSuggestionKey(mentionOptions_.front())) {
      applyDomain(*domainSuggestionKey(mentionOptions_.front()));
      return true;
    }
  }
  if (!enter || (event->modifiers() & Qt::ShiftModifier)) return false;
  if (!enabled_ || loading_) return true;
  if (listOpen) {
    chooseMention(highlighted_);
    return true;
  }
  submit();
  return true;
}

void AgentChatInputWidget::resetMention() {
  parse_.reset();
  mentionOptions_.clear();
  mentionLoading_ = false;
  optionsKey_.reset();
  highlighted_ = 0;
  if (mentionList_) mentionList_->hide();
}

void AgentChatInputWidget::loadMentionOptions() {
  if (applying_) return;
  const auto& config = options_.mentionConfig;
  std::optional<AgentMentionParseResult> parsed;
  if (config && config->enabled) parsed = parseMentionContext(field_->cursorPosition(), field_->toPlainText());
  if (!parsed) {
    if (!parse_ && mentionOptions_.empty()) return;
    resetMention();
    mentionSearch_.drop();
    return;
  }
  parse_ = parsed;
  const QString key = (parsed->mode == AgentMentionMode::domain ? QStringLiteral("domain") : QStringLiteral("item")) +
                      QStringLiteral(":") + parsed->domainQuery + QStringLiteral(":") + parsed->itemQuery;
  if (optionsKey_ == key && !mentionLoading_) return;
  if (parsed->mode == AgentMentionMode::domain) {
    mentionSearch_.drop();
    mentionOptions_ = domainSuggestions(*config, parsed->domainQuery);
    mentionLoading_ = false;
    optionsKey_ = key;
    highlighted_ = 0;
    showMentionList();
    return;
  }
  mentionLoading_ = true;
  optionsKey_ = key;
  // What was offered for the earlier text is not chosen while the records load.
  mentionOptions_.clear();
  if (mentionList_) mentionList_->hide();
  const AgentMentionDomain* domain = nullptr;
  for (const auto& d : config->domains) {
    if (d.key == parsed->domainQuery) domain = &d;
  }
  ChatDomainSearchTask task;
  if (domain) task = chatDomainSearchTask(options_.search, mentionSearchOptions(domain->searchDomain), mentionSearchText(parsed->itemQuery));
  if (!task) {
    mentionSearch_.drop();
    mentionOptions_.clear();
    mentionLoading_ = false;
    showMentionList();
    return;
  }
  QPointer<AgentChatInputWidget> self(this);
  askChatDomainSearch(mentionSearch_, std::move(task), [self, key](std::optional<search::SearchResultSet> set, const QString& error) {
    if (!self) return;
    if (!set) {
      getLogger().error(QStringLiteral("[AgentChatInputMention] item search failed"), error);
      self->mentionOptions_.clear();
    } else {
      self->mentionOptions_ = set->allResults();
    }
    self->mentionLoading_ = false;
    self->optionsKey_ = key;
    self->highlighted_ = 0;
    self->showMentionList();
  });
}

void AgentChatInputWidget::showMentionList() {
  const bool open = field_->hasFocus() && !mentionOptions_.empty() && !mentionDismissed_;
  if (!open) {
    if (mentionList_) mentionList_->hide();
    return;
  }
  QWidget* top = window();
  if (!mentionList_ || mentionList_->parentWidget() != top) {
    delete mentionList_;
    QPointer<AgentChatInputWidget> self(this);
    mentionList_ = new MentionSuggestionList([self](int i) {
      if (self) self->chooseMention(i);
    }, top);
  }
  mentionList_->setOptions(mentionOptions_, highlighted_);
  const int width = std::min(400, std::max(220, field_->width()));
  mentionList_->setFixedWidth(width);
  mentionList_->adjustSize();
  const int height = std::min(240, mentionList_->sizeHint().height());
  mentionList_->setFixedHeight(height);
  // Under the field's left edge; above it when the window ends first.
  QPoint at = field_->mapTo(top, QPoint(0, field_->height()));
  if (at.y() + height > top->height()) at = field_->mapTo(top, QPoint(0, 0)) - QPoint(0, height + 2);
  at.setX(std::clamp(at.x(), 0, std::max(0, top->width() - width)));
  at.setY(std::max(0, at.y()));
  mentionList_->move(at);
  mentionList_->show();
  mentionList_->raise();
}

void AgentChatInputWidget::chooseMention(int index) {
  if (index < 0 || index >= int(mentionOptions_.size()) || !parse_) return;
  const search::SearchResult chosen = mentionOptions_[size_t(index)];
  if (const auto key = domainSuggestionKey(chosen)) {
    applyDomain(*key);
  } else {
    selectItem(chosen);
  }
}

void AgentChatInputWidget::applyDomain(const QString& key) {
  if (!parse_) return;
  const AgentMentionParseResult p = *parse_;
  const QString text = field_->toPlainText();
  const QString inserted = QStringLiteral("@") + key + QStringLiteral("/");
  resetMention();
  field_->setPlainText(text.left(p.mentionStart) + inserted + text.mid(p.cursorOffset));
  // Setting the cursor asks again: the domain's newest records.
  field_->setCursorPosition(p.mentionStart + int(inserted.size()));
  loadMentionOptions();
}

void AgentChatInputWidget::selectItem(const search::SearchResult& result) {
  if (!parse_) return;
  const AgentMentionParseResult p = *parse_;
  const QString token = QStringLiteral("@") + p.domainQuery + QStringLiteral("/") + result.id;
  const QString text = field_->toPlainText();
  field_->cache().registerTokenData(p.domainQuery, result.id, result);
  AgentAttachment attachment = search::searchResultToAttachment(result);
  MentionToken recorded{token, p.mentionStart, p.mentionStart + int(token.size()), p.domainQuery, result.id, result};
  applying_ = true;
  // The token stands in the text before the check of intact tokens runs.
  tokens_[attachment.id] = recorded;
  field_->setPlainText(text.left(p.mentionStart) + token + text.mid(p.cursorOffset));
  field_->setCursorPosition(p.mentionStart + int(token.size()));
  applying_ = false;
  resetMention();
  if (options_.onAttachmentsAdded) options_.onAttachmentsAdded({attachment});
}

void AgentChatInputWidget::syncAttachmentsWithText() {
  if (tokens_.empty()) return;
  for (const QString& id : dropBrokenMentionTokens(tokens_, field_->toPlainText())) {
    if (options_.onRemoveAttachment) options_.onRemoveAttachment(id);
  }
}

void AgentChatInputWidget::removeAttachmentAndToken(const QString& attachmentId) {
  if (const auto it = tokens_.find(attachmentId); it != tokens_.end()) {
    const MentionToken token = it->second;
    tokens_.erase(it);
    const QString text = field_->toPlainText();
    field_->cache().removeTokenFromCache(token.domain, token.itemId);
    if (token.start >= 0 && token.end <= text.size() && token.start <= token.end) {
      field_->setPlainText(text.left(token.start) + text.mid(token.end));
      field_->setCursorPosition(token.start);
    }
  }
  if (options_.onRemoveAttachment) options_.onRemoveAttachment(attachmentId);
}

}  // namespace vadavuv::assistant
