#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_plan_progress_header.h"

#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/info_bar_tooltips.h"
#include "features/search/domain/attachment_converter.h"
#include "features/assistant/state/agent_chat_state.h"

#include "l10n/app_localizations.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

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
namespace {

QColor accent() { return ui::currentTheme().colorScheme.dark ? QColor(0xFFFECACA) : QColor(0xFFC2185B); }

QLabel* textLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(style.font());
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

// A rounded box in one colour behind its children.
class Bubble : public QWidget {
 public:
  Bubble(QColor fill, QWidget* parent) : QWidget(parent), fill_(std::move(fill)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, fill_);
  }

 private:
  QColor fill_;
};

// A tappable example prompt in the assistant's accent.
class PromptLabel : public QLabel {
 public:
  PromptLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setWordWrap(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = ui::currentTheme().bodyMedium.font();
    f.setWeight(QFont::Light);
    setFont(f);
  }
  void setOpacity(qreal opacity) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ui::withOpacity(accent(), opacity));
    setPalette(palette);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

struct SignIn : QObject {
  std::function<bool()> check;
  std::function<void(QWidget*)> show;
  static SignIn& instance() {
    static SignIn s;
    return s;
  }
};

struct PrivacyPolicy {
  QUrl address;
  std::function<bool(const QUrl&)> open;
  static PrivacyPolicy& instance() {
    static PrivacyPolicy p;
    return p;
  }
};

// A text that runs its action when clicked.
class ClickableLabel : public QLabel {
 public:
  ClickableLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

bool signedIn() {
  const auto& check = SignIn::instance().check;
  return !check || check();
}

// A failure inside a click is shown and logged; escaping the event handler would end the program.
void guarded(QWidget* context, const QString& what, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    getLogger().error(what, QString::fromUtf8(e.what()));
    if (context) ui::showVadavuvErrorSnackbar(context, QStringLiteral("Error"), what + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  } catch (...) {
    getLogger().error(what);
    if (context) ui::showVadavuvErrorSnackbar(context, QStringLiteral("Error"), what);
  }
}

}  // namespace

void setChatPrivacyPolicy(const QUrl& address, std::function<bool(const QUrl&)> open) {
  PrivacyPolicy::instance().address = address;
  PrivacyPolicy::instance().open = std::move(open);
}

QUrl chatPrivacyPolicyAddress() { return PrivacyPolicy::instance().address; }

void setChatSignInCheck(std::function<bool()> check) { SignIn::instance().check = std::move(check); }
void setChatSignInAction(std::function<void(QWidget*)> signIn) { SignIn::instance().show = std::move(signIn); }

void notifyChatSignInChanged() {
  for (QWidget* w : QApplication::allWidgets()) {
    if (auto* chat = qobject_cast<AgentChatApp*>(w)) chat->refreshSignIn();
  }
}

const QStringList& exampleChatPrompts() {
  static const QStringList prompts = {
      QStringLiteral("Show me my sleep data for last week"), QStringLiteral("Create a chart of my heart rate trends"),
      QStringLiteral("What are my activity stats for this month?"),
      QStringLiteral("What is my average sleep score for the last year?")};
  return prompts;
}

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
      auto* name = textLabel(options[i].displayName, theme.bodySmall, theme.colorScheme.onSurface, row);
      name->setWordWrap(false);
      name->setFont(title);
      name->setAttribute(Qt::WA_TransparentForMouseEvents);
      c->addWidget(name);
      if (!options[i].previewText.isEmpty()) {
        QFont small = title;
        small.setPixelSize(10);
        auto* preview = textLabel(QString(), theme.bodySmall, ui::withOpacity(theme.colorScheme.onSurface, 0.6), row);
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
  bool isSpinning() const { return spinning_; }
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
  stop->setToolTip(QStringLiteral("Cancel request"));
  stop->setAccessibleName(QStringLiteral("Cancel request"));
  stop->hide();
  stop->setOnPressed([this] {
    if (options_.onStop) options_.onStop();
  });
  stop_ = stop;
  row->addWidget(stop_, 0, Qt::AlignBottom);
  auto* send = new ComposerButton(char16_t(0xE152), this);
  send->setObjectName(QStringLiteral("agentChatSend"));
  send->setToolTip(QStringLiteral("Send message"));
  send->setAccessibleName(QStringLiteral("Send message"));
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
  p.setPen(QPen(focused || loading_ ? ui::withOpacity(accent(), 0.85) : ui::withOpacity(theme.colorScheme.outline, 0.28), 1));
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
  send->setColors(canSend ? accent() : ui::withOpacity(scheme.outline, 0.3), canSend ? onAccent : ui::withOpacity(scheme.onSurface, 0.5));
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
  AgentAttachmentPicker::showPopup(attachChip_, [self](std::vector<AgentAttachment> chosen) {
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
      if (self) guarded(self, QStringLiteral("Error opening the attachments"), [&] { self->openAttach(); });
    }, chips_);
    attach->setObjectName(QStringLiteral("agentChatAttach"));
    attach->setToolTip(QStringLiteral("Attach data to message"));
    attach->setAccessibleName(QStringLiteral("Attach data to message"));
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
    chip->setText(QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px\">%3</span> Auto-approve tools")
                      .arg(ui::lucideFontFamily())
                      .arg(narrow ? 14 : 12)
                      .arg(QString(QChar(char16_t(0xE1B4)))));
    QFont f = theme.labelSmall.font();
    f.setPixelSize(narrow ? 12 : 11);
    f.setWeight(QFont::Medium);
    chip->setFont(f);
    chip->setToolTip(QStringLiteral("You can change this setting in the settings"));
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
    ++mentionRequest_;
    return;
  }
  parse_ = parsed;
  const QString key = (parsed->mode == AgentMentionMode::domain ? QStringLiteral("domain") : QStringLiteral("item")) +
                      QStringLiteral(":") + parsed->domainQuery + QStringLiteral(":") + parsed->itemQuery;
  if (optionsKey_ == key && !mentionLoading_) return;
  if (parsed->mode == AgentMentionMode::domain) {
    ++mentionRequest_;
    mentionOptions_ = domainSuggestions(*config, parsed->domainQuery);
    mentionLoading_ = false;
    optionsKey_ = key;
    highlighted_ = 0;
    showMentionList();
    return;
  }
  const quint64 request = ++mentionRequest_;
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
  if (domain) task = chatDomainSearchTask(mentionSearchOptions(domain->searchDomain), mentionSearchText(parsed->itemQuery));
  if (!task) {
    mentionOptions_.clear();
    mentionLoading_ = false;
    showMentionList();
    return;
  }
  QPointer<AgentChatInputWidget> self(this);
  runChatDomainSearch(this, std::move(task), [self, request, key](std::optional<search::SearchResultSet> set, const QString& error) {
    // A later keystroke asked again: this answer is stale.
    if (!self || request != self->mentionRequest_) return;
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

AgentChatApp::AgentChatApp(std::shared_ptr<AgentChatSessionStore> store, AgentChatAppOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), store_(std::move(store)) {
  setObjectName(options_.chatInstanceKey.isEmpty() ? QStringLiteral("agentChat") : options_.chatInstanceKey);
  session_ = store_ ? store_->session(options_.chatInstanceKey) : nullptr;
  setMinimumSize(280, 260);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  const auto& theme = ui::currentTheme();
  QPointer<AgentChatApp> self(this);

  actions_.widgetActions = RenderedWidgetActionsConfig::fromChatActions(options_.widgetActions, options_.includeDefaultWidgetActions);
  actions_.retry = [self](const QString& id) {
    if (self) guarded(self, QStringLiteral("Error retrying the message"), [&] { self->retryMessage(id); });
  };
  actions_.remove = [self](const QString& id) {
    if (self) guarded(self, QStringLiteral("Error deleting the message"), [&] { self->deleteMessage(id); });
  };
  actions_.approve = [self](const QString& id) {
    if (self && self->session_) guarded(self, QStringLiteral("Error approving the tool call"), [&] { self->session_->approveToolCall(id); });
  };
  actions_.reject = [self](const QString& id, std::optional<QString> instructions) {
    if (self && self->session_) {
      guarded(self, QStringLiteral("Error rejecting the tool call"), [&] { self->session_->rejectToolCall(id, std::move(instructions)); });
    }
  };
  actions_.approveAndDontAskAgain = [self](const QString& id) {
    if (!self || !self->session_) return;
    guarded(self, QStringLiteral("Error approving the tool call"), [&] {
      self->session_->approveAndDontAskAgain(id);
      // Inside the chat, the notice is the chat's own.
      if (!self->store_ || !self->store_->services().info) {
        ui::showVadavuvInfoSnackbar(self, QStringLiteral("Auto-approval Enabled"),
                                    QStringLiteral("AI tool calls will now be approved automatically. You can change this in Settings."));
      }
    });
  };
  actions_.injectText = [self](const QString& text) {
    if (self && self->input_) self->input_->injectText(text);
  };
  actions_.confirm = [self](const QString& messageId, const QString& optionId, const QString&) {
    if (!self || !self->session_) return;
    guarded(self, QStringLiteral("Error answering the question"), [&] {
      if (!self->session_->answerConfirmation(messageId, optionId)) {
        getLogger().warning(QStringLiteral("No such question or option: ") + messageId + QStringLiteral(" ") + optionId);
      }
    });
  };

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options_.showAppBar) column->addWidget(appBar_ = buildAppBar());
  auto* stackHolder = new QWidget(this);
  stack_ = new QStackedLayout(stackHolder);
  column->addWidget(stackHolder, 1);

  signInNotice_ = new QWidget(stackHolder);
  signInNotice_->setObjectName(QStringLiteral("agentChatSignInNotice"));
  auto* noticeColumn = new QVBoxLayout(signInNotice_);
  noticeColumn->addStretch(1);
  auto* notice = textLabel(QStringLiteral("Sign in to chat with vadavuv.ai. The assistant answers from your own data and "
                                          "needs your account to reach the AI model."),
                           theme.bodyMedium, theme.colorScheme.onSurfaceVariant, signInNotice_);
  notice->setAlignment(Qt::AlignCenter);
  noticeColumn->addWidget(notice);
  // The question asked before signing in is kept and goes once the user is signed in.
  signInQuestion_ = textLabel(QString(), theme.bodyMedium, theme.colorScheme.onSurface, signInNotice_);
  signInQuestion_->setObjectName(QStringLiteral("agentChatSignInQuestion"));
  signInQuestion_->setAlignment(Qt::AlignCenter);
  signInQuestion_->setWordWrap(true);
  signInQuestion_->hide();
  noticeColumn->addWidget(signInQuestion_);
  if (SignIn::instance().show) {
    auto* signInButton = new ui::VadavuvButton(QStringLiteral("Sign In"), signInNotice_);
    signInButton->setObjectName(QStringLiteral("agentChatSignInButton"));
    signInButton->setOnPressed([self = QPointer<AgentChatApp>(this)] {
      if (self && SignIn::instance().show) SignIn::instance().show(self);
    });
    noticeColumn->addWidget(signInButton, 0, Qt::AlignHCenter);
  }
  noticeColumn->addStretch(1);
  stack_->addWidget(signInNotice_);

  chatPage_ = new QWidget(stackHolder);
  pageColumn_ = new QVBoxLayout(chatPage_);
  pageColumn_->setContentsMargins(8, 8, 8, 8);
  pageColumn_->setSpacing(8);
  scroll_ = new QScrollArea(chatPage_);
  scroll_->setObjectName(QStringLiteral("agentChatMessages"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  messages_ = new QWidget(scroll_);
  messages_->setAutoFillBackground(false);
  messageColumn_ = new QVBoxLayout(messages_);
  messageColumn_->setContentsMargins(8, 8, 8, 8);
  messageColumn_->setSpacing(24);
  scroll_->setWidget(messages_);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->viewport()->installEventFilter(this);
  pageColumn_->addWidget(scroll_, 1);
  // Follows the end while the user has not scrolled back to read.
  QScrollBar* bar = scroll_->verticalScrollBar();
  connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
    QScrollBar* b = scroll_->verticalScrollBar();
    if (anchor_) {
      // Earlier messages went in above: what the user reads stays in place.
      b->setValue(anchor_->y() - anchorOffset_);
    } else if (!userScrolledAway_) {
      b->setValue(max);
    }
    lastScrollMax_ = max;
  });
  connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
    if (value >= scroll_->verticalScrollBar()->maximum() - 50) userScrolledAway_ = false;
    if (value == 0 && userScrolledAway_) loadEarlier();
  });
  connect(bar, &QScrollBar::actionTriggered, this, [this](int action) {
    anchor_.clear();
    if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub ||
        action == QAbstractSlider::SliderToMinimum || action == QAbstractSlider::SliderMove) {
      QScrollBar* b = scroll_->verticalScrollBar();
      if (b->sliderPosition() < b->maximum() - 50) userScrolledAway_ = true;
    }
  });

  empty_ = new QWidget(chatPage_);
  empty_->setObjectName(QStringLiteral("agentChatEmpty"));
  emptyColumn_ = new QVBoxLayout(empty_);
  emptyColumn_->setContentsMargins(0, 0, 0, 0);
  pageColumn_->addWidget(empty_, 1);

  AgentChatInputWidget::Options inputOptions;
  inputOptions.hintText = options_.hintText;
  inputOptions.onSubmit = [self](const QString& text) {
    if (self) self->send(text);
  };
  inputOptions.onStop = [self] {
    if (self && self->session_) self->session_->cancel();
  };
  inputOptions.onRemoveAttachment = [self](const QString& id) {
    if (!self) return;
    const auto before = self->pending_.size();
    std::erase_if(self->pending_, [&](const AgentAttachment& a) { return a.id == id; });
    if (before != self->pending_.size()) self->input_->setAttachments(self->pending_);
  };
  if (options_.allowAttachments) {
    inputOptions.onAttachmentsSelected = [self](const std::vector<AgentAttachment>& chosen) {
      if (self) self->addAttachments(chosen);
    };
    inputOptions.onAttachPressed = [self] {
      if (!self) return;
      AgentAttachmentPicker::showSheet(self, [self](std::vector<AgentAttachment> chosen) {
        if (self) self->addAttachments(chosen);
      });
    };
  }
  inputOptions.onAttachmentsAdded = [self](const std::vector<AgentAttachment>& chosen) {
    if (self) self->addAttachments(chosen);
  };
  inputOptions.mentionConfig = options_.mentionConfig;
  inputHolder_ = new QWidget(chatPage_);
  auto* inputStack = new QVBoxLayout(inputHolder_);
  inputStack->setContentsMargins(0, 0, 0, 0);
  inputStack->setSpacing(8);
  // The plan of the running (or last) answer, lined up with the composer.
  planHeader_ = new AgentPlanProgressHeader(inputHolder_);
  planHeader_->setMaximumWidth(700);
  planHeader_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  inputStack->addWidget(planHeader_);
  auto* inputRow = new QHBoxLayout;
  inputRow->setContentsMargins(0, 0, 0, 0);
  input_ = new AgentChatInputWidget(std::move(inputOptions), inputHolder_);
  input_->setMinimumHeight(48);
  input_->setMaximumWidth(700);
  input_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  inputRow->addWidget(input_);
  inputStack->addLayout(inputRow);

  suggestions_ = new QWidget(chatPage_);
  suggestions_->setObjectName(QStringLiteral("agentChatSuggestions"));
  suggestions_->setMaximumWidth(600);
  auto* suggestionColumn = new QVBoxLayout(suggestions_);
  suggestionColumn->setContentsMargins(8, 0, 8, 0);
  suggestionColumn->setSpacing(16);
  for (const QString& prompt : exampleChatPrompts()) {
    auto* label = new PromptLabel(prompt, [self, prompt] {
      if (self) QTimer::singleShot(0, self, [self, prompt] { if (self) self->send(prompt); });
    }, suggestions_);
    label->setObjectName(QStringLiteral("agentChatSuggestion"));
    label->setOpacity(1.0);
    suggestionColumn->addWidget(label);
  }
  suggestions_->setVisible(options_.showSuggestionChips);
  stack_->addWidget(chatPage_);

  if (session_) {
    setToolOverrides(options_.toolOverrides);
    const bool none = !session_->conversation();
    if (options_.initialConversationId.isEmpty() && (options_.startNewConversation || none)) newConversation();
    startFlag_ = options_.startNewConversation;
    connect(session_.get(), &AgentChatSession::changed, this, &AgentChatApp::scheduleRender);
    if (!options_.initialConversationId.isEmpty()) {
      session_->notifier().loadConversationFromHistory(options_.initialConversationId, [self](bool ok) {
        if (self && !ok) self->toast(QStringLiteral("Error"), QStringLiteral("The conversation could not be loaded"), true);
      });
    }
    // The palette's question goes once, after the chat is shown.
    const QString initial = options_.initialMessage.trimmed();
    if (!initial.isEmpty() && options_.autoSendInitialMessage && store_->shouldAutoSendInitialMessage(options_.chatInstanceKey, initial)) {
      pendingInitial_ = initial;
      QTimer::singleShot(0, this, [self] {
        if (self) self->sendPendingInitial();
      });
    }
  }
  updateInputState();
  setAttachments(options_.attachments);
  loadChatDataInfo(input_, [self](const ChatDataInfo& info) {
    if (self) self->input_->setDataInfo(info.integrations, info.sportTypes);
  });
  renderMessages();
  if (!signedIn()) stack_->setCurrentWidget(signInNotice_);
  // The phone layout follows the window's width, not the chat's.
  new ui::WindowWidthWatcher(this, [self] {
    if (self) self->updateLayout();
  });
}

AgentChatApp::~AgentChatApp() {
  // Views go before the actions they point to.
  for (auto& [id, view] : views_) delete view;
  views_.clear();
  if (!options_.keepSessionOnDispose && store_) store_->clear(options_.chatInstanceKey);
}

QWidget* AgentChatApp::buildAppBar() {
  const auto& theme = ui::currentTheme();
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("agentChatAppBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 4, 8, 4);
  row->setSpacing(2);
  auto* title = textLabel(QStringLiteral("vadavuv.ai"), theme.titleSmall, accent(), bar);
  title->setWordWrap(false);
  row->addWidget(title);
  row->addStretch(1);
  row->addWidget(buildActionsRow(bar, false));
  return bar;
}

QWidget* AgentChatApp::createAppBarActions(QWidget* parent) {
  QWidget* actions = buildActionsRow(parent, true);
  ++outsideActionRows_;
  if (appBar_) appBar_->hide();
  QPointer<AgentChatApp> self(this);
  connect(actions, &QObject::destroyed, this, [self] {
    if (!self) return;
    if (--self->outsideActionRows_ == 0 && self->appBar_) self->appBar_->show();
  });
  return actions;
}

QWidget* AgentChatApp::buildActionsRow(QWidget* parent, bool narrow) {
  auto* actions = new QWidget(parent);
  actions->setObjectName(QStringLiteral("agentChatActions"));
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  QPointer<AgentChatApp> self(this);
  auto addButton = [&](ui::LucideIcon icon, const QString& name, const QString& tooltip,
                       std::function<void(QWidget* button)> action) -> QWidget* {
    auto* button = new ui::VadavuvIconButton(icon, 16, true, actions);
    button->setObjectName(name);
    button->setTooltipText(tooltip);
    QPointer<QWidget> at(button);
    // Menus and dialogs open after the click has finished.
    button->setOnPressed([self, action, tooltip, at] {
      QTimer::singleShot(0, self, [self, action, tooltip, at] {
        if (self) guarded(self, QStringLiteral("Error in ") + tooltip, [&] { action(at); });
      });
    });
    row->addWidget(button);
    return button;
  };
  using l10n::ChatText;
  addButton(ui::LucideIcon::clock, QStringLiteral("agentChatHistory"), QStringLiteral("Recent Chats"),
            [self](QWidget* button) { self->showHistoryMenu(button); });
  addButton(ui::LucideIcon::copy, QStringLiteral("agentChatCopyConversation"), l10n::chatText(ChatText::copyConversation),
            [self](QWidget*) { self->copyConversation(); });
  // On a phone the information sits in the menu instead.
  if (!narrow) {
    infoButton_ = addButton(ui::LucideIcon::info, QStringLiteral("agentChatInformation"), l10n::chatText(ChatText::information),
                            [self](QWidget*) { self->showPrivacyInfo(); });
  }
  addButton(ui::LucideIcon::squarePen, QStringLiteral("agentChatNewConversation"), l10n::chatText(ChatText::newConversation),
            [self](QWidget*) { self->startNewConversation(); });
  addButton(ui::LucideIcon::ellipsis, QStringLiteral("agentChatOptions"), l10n::chatText(ChatText::chatOptions), [self](QWidget* anchor) {
    std::vector<ui::VadavuvMenuItem> items;
    if (ui::app_layout::isMobileSize(self)) {
      ui::VadavuvMenuItem info;
      info.icon = ui::LucideIcon::info;
      info.label = l10n::chatText(l10n::ChatText::information);
      info.onTap = [self] {
        QTimer::singleShot(0, self, [self] {
          if (self) self->showPrivacyInfo();
        });
      };
      items.push_back(info);
    }
    ui::VadavuvMenuItem clear;
    clear.icon = ui::LucideIcon::trash;
    clear.label = QStringLiteral("Clear All Conversations");
    clear.onTap = [self] {
      QTimer::singleShot(0, self, [self] {
        if (self) self->clearAllConversations();
      });
    };
    items.push_back(clear);
    const QRect at = anchor ? QRect(anchor->mapTo(anchor->window(), QPoint(0, anchor->height())), QSize(1, 1)) : QRect();
    ui::showVadavuvContextMenu(anchor ? anchor : self.data(), items, at);
  });
  return actions;
}

void AgentChatApp::toast(const QString& title, const QString& message, bool error) {
  if (error) {
    getLogger().error(title + QStringLiteral(": ") + message);
    ui::showVadavuvErrorSnackbar(this, title, message);
  } else {
    ui::showVadavuvSnackbar(this, title, message, ui::SnackbarType::info);
  }
}

void AgentChatApp::startNewConversation() {
  if (!session_) return;
  session_->startNewConversation(std::nullopt);
  pending_.clear();
  seenAttachmentIds_.clear();
  input_->setAttachments(pending_);
  renderMessages();
}

void AgentChatApp::copyConversation() {
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  if (!conversation || conversation->messages.empty()) {
    toast(QStringLiteral("Info"), l10n::chatText(l10n::ChatText::noConversationToCopy));
    return;
  }
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(conversationToPlainText(*conversation));
  ui::showVadavuvSuccessSnackbar(this, QStringLiteral("Success"), l10n::chatText(l10n::ChatText::conversationCopied));
}

void AgentChatApp::showPrivacyInfo() {
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("agentChatPrivacyInfo"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const QColor text = theme.colorScheme.onSurface;
  column->addWidget(textLabel(QStringLiteral("When using the AI chat feature, your messages are sent to the AI model for processing. "
                                             "Chat history is stored locally on your device."),
                              theme.bodyMedium, text, content));
  column->addSpacing(16);
  auto* heading = textLabel(QStringLiteral("Important details:"), theme.bodyMedium, text, content);
  QFont bold = heading->font();
  bold.setWeight(QFont::DemiBold);
  heading->setFont(bold);
  column->addWidget(heading);
  column->addSpacing(8);
  for (const char* line : {"• Chat history is stored locally on your device", "• Your data is not stored on Vadavuv servers after the session",
                           "• Data is not permanently stored remotely"}) {
    column->addWidget(textLabel(QString::fromUtf8(line), theme.bodyMedium, text, content));
  }
  column->addSpacing(16);
  QPointer<AgentChatApp> self(this);
  auto* link = new ClickableLabel(QStringLiteral("View our Privacy Policy"), [self] {
    if (self) QTimer::singleShot(0, self, [self] { if (self) self->launchPrivacyPolicy(); });
  }, content);
  link->setObjectName(QStringLiteral("agentChatPrivacyPolicyLink"));
  QFont underlined = theme.bodyMedium.font();
  underlined.setUnderline(true);
  link->setFont(underlined);
  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText, QColor(0xFF2196F3));
  link->setPalette(palette);
  column->addWidget(link, 0, Qt::AlignLeft);
  ui::VadavuvDialogOptions<int> options;
  options.title = QStringLiteral("AI Chat Feature Information");
  options.actions = {{QStringLiteral("Got it"), 0, ui::VadavuvDialogActionStyle::primary}};
  ui::VadavuvDialog::show<int>(this, content, options);
}

void AgentChatApp::launchPrivacyPolicy() {
  const auto& policy = PrivacyPolicy::instance();
  bool opened = false;
  if (policy.address.isValid() && !policy.address.isEmpty()) {
    opened = policy.open ? policy.open(policy.address) : QDesktopServices::openUrl(policy.address);
  }
  if (!opened) toast(QStringLiteral("Info"), QStringLiteral("Could not open privacy policy link"));
}

void AgentChatApp::clearAllConversations() {
  if (!session_) return;
  const auto answer = ui::VadavuvDialog::confirmDestructive(
      this, QStringLiteral("Remove all conversations from this chat? They stay in Chat History."),
      QStringLiteral("Clear All Conversations"), QStringLiteral("Cancel"), QStringLiteral("Clear All"));
  if (!answer || !*answer) return;
  session_->cancel();
  session_->notifier().clearAllConversations();
  renderMessages();
}

void AgentChatApp::showHistoryMenu(QWidget* anchorWidget) {
  if (!session_ || !session_->notifier().history()) return;
  QPointer<AgentChatApp> self(this);
  QPointer<QWidget> anchor(anchorWidget);
  session_->notifier().history()->getAllMetadata([self, anchor](std::vector<ConversationMetadata> list) {
    if (!self) return;
    std::vector<ui::VadavuvMenuItem> items;
    ui::VadavuvMenuItem fresh;
    fresh.icon = ui::LucideIcon::squarePen;
    fresh.label = QStringLiteral("New Chat");
    fresh.onTap = [self] {
      QTimer::singleShot(0, self, [self] { if (self) self->startNewConversation(); });
    };
    items.push_back(fresh);
    const QDate today = QDate::currentDate();
    const AgentConversation* current = self->session_->conversation();
    for (size_t i = 0; i < list.size() && i < 6; ++i) {
      const auto& entry = list[i];
      const DateTime local = entry.updatedAt.toLocal();
      const QDateTime when = local.toQDateTime();
      const QString stamp = when.date() == today ? QLocale().toString(when.time(), QLocale::ShortFormat)
                                                 : QLocale().toString(when.date(), QLocale::ShortFormat);
      ui::VadavuvMenuItem item;
      item.icon = current && current->id == entry.id ? ui::LucideIcon::check : ui::LucideIcon::none;
      item.label = entry.title + QStringLiteral("  ·  ") + stamp;
      const QString id = entry.id;
      item.onTap = [self, id] {
        QTimer::singleShot(0, self, [self, id] {
          if (!self || !self->session_) return;
          self->session_->notifier().loadConversationFromHistory(id, [self](bool ok) {
            if (self && !ok) self->toast(QStringLiteral("Error"), QStringLiteral("The conversation could not be loaded"), true);
          });
        });
      };
      items.push_back(item);
    }
    if (list.empty()) {
      ui::VadavuvMenuItem none;
      none.label = QStringLiteral("No previous conversations");
      none.enabled = false;
      items.push_back(none);
    }
    ui::VadavuvMenuItem all;
    all.icon = ui::LucideIcon::clock;
    all.label = list.empty() ? QStringLiteral("View history") : QStringLiteral("View all %1 chats").arg(list.size());
    all.onTap = [self] {
      QTimer::singleShot(0, self, [self] { if (self) self->showHistoryDialog(); });
    };
    items.push_back(all);
    const QRect at = anchor ? QRect(anchor->mapTo(anchor->window(), QPoint(0, anchor->height() + 4)), QSize(1, 1)) : QRect();
    ui::showVadavuvContextMenu(anchor ? anchor.data() : self.data(), items, at);
  });
}

void AgentChatApp::showHistoryDialog() {
  if (!session_ || !session_->notifier().history()) return;
  auto history = session_->notifier().history();
  QPointer<AgentChatApp> self(this);
  history->getAllMetadata([self, history](std::vector<ConversationMetadata> loaded) {
    if (!self) return;
    auto list = std::make_shared<std::vector<ConversationMetadata>>(std::move(loaded));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("agentChatHistoryDialog"));
    content->setMinimumWidth(ui::app_layout::isMobileSize(self) ? 300 : 480);
    auto* column = new QVBoxLayout(content);
    auto* search = new QLineEdit(content);
    search->setObjectName(QStringLiteral("agentChatHistorySearch"));
    search->setPlaceholderText(QStringLiteral("Search conversations..."));
    column->addWidget(search);
    auto* rows = new QWidget(content);
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(rows);
    scroll->setMinimumHeight(300);
    column->addWidget(scroll, 1);
    auto fill = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakFill = fill;
    *fill = [self, list, rowsColumn, rows, search, history, weakFill] {
      const auto& theme = ui::currentTheme();
      while (QLayoutItem* item = rowsColumn->takeAt(0)) {
        // Gone from sight now; deleted once this dialog's loop is left.
        if (item->widget()) {
          item->widget()->hide();
          item->widget()->deleteLater();
        }
        delete item;
      }
      const auto shown = searchConversations(*list, search->text());
      if (shown.empty()) {
        const bool searching = !search->text().isEmpty();
        rowsColumn->addWidget(textLabel(searching ? QStringLiteral("No matching conversations") : QStringLiteral("No previous conversations"),
                                        theme.titleSmall, theme.colorScheme.onSurface, rows));
        rowsColumn->addWidget(textLabel(searching ? QStringLiteral("Try a different title or preview search.")
                                                  : QStringLiteral("Start a new chat and it will appear here."),
                                        theme.bodySmall, theme.colorScheme.onSurfaceVariant, rows));
      }
      for (const auto& [group, entries] : groupConversationsByDate(shown, QDate::currentDate())) {
        rowsColumn->addWidget(textLabel(group, theme.labelSmall, ui::withOpacity(theme.colorScheme.onSurface, 0.5), rows));
        for (const auto& entry : entries) {
          auto* row = new QWidget(rows);
          row->setObjectName(QStringLiteral("agentChatHistoryRow_") + entry.id);
          auto* rowLayout = new QHBoxLayout(row);
          rowLayout->setContentsMargins(4, 2, 0, 2);
          auto* open = new ui::VadavuvTextButton(entry.title, row);
          open->setObjectName(QStringLiteral("agentChatHistoryOpen"));
          const QString id = entry.id;
          open->setOnPressed([self, id, row] {
            if (!self || !self->session_) return;
            self->session_->notifier().loadConversationFromHistory(id, [self](bool ok) {
              if (self && !ok) self->toast(QStringLiteral("Error"), QStringLiteral("The conversation could not be loaded"), true);
            });
            if (auto* dialog = qobject_cast<QDialog*>(row->window())) dialog->reject();
          });
          rowLayout->addWidget(open, 1);
          auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 14, true, row);
          remove->setObjectName(QStringLiteral("agentChatHistoryDelete"));
          remove->setTooltipText(QStringLiteral("Delete"));
          const QString title = entry.title;
          remove->setOnPressed([self, id, title, list, history, weakFill, row] {
            QTimer::singleShot(0, row, [self, id, title, list, history, weakFill, row] {
              const auto answer = ui::VadavuvDialog::confirmDestructive(
                  row, QStringLiteral("Are you sure you want to delete \"%1\"? This action cannot be undone.").arg(title),
                  QStringLiteral("Delete Conversation"));
              if (!answer || !*answer || !self || !self->session_) return;
              const bool wasCurrent = self->session_->conversation() && self->session_->conversation()->id == id;
              // Through the chat's state, so its copy in memory and a pending autosave go too: a
              // deleted current conversation was written back by the next switch.
              self->session_->notifier().deleteConversationFromHistory(id, [self, id, list, weakFill, wasCurrent](const QString& error) {
                if (!error.isEmpty()) {
                  getLogger().error(QStringLiteral("Failed to delete conversation ") + id + QStringLiteral(" from history"), error);
                  if (self) self->toast(QStringLiteral("Error"), QStringLiteral("The conversation could not be deleted"), true);
                  return;
                }
                std::erase_if(*list, [&](const ConversationMetadata& m) { return m.id == id; });
                if (wasCurrent && self && self->session_) self->startNewConversation();
                if (auto f = weakFill.lock()) (*f)();
              });
            });
          });
          rowLayout->addWidget(remove);
          rowsColumn->addWidget(row);
        }
      }
      rowsColumn->addStretch(1);
    };
    QObject::connect(search, &QLineEdit::textChanged, content, [fill] { (*fill)(); });
    (*fill)();
    ui::VadavuvDialogOptions<int> options;
    options.title = QStringLiteral("Chat History");
    options.actions = {{QStringLiteral("Close"), 0, ui::VadavuvDialogActionStyle::cancel}};
    ui::VadavuvDialog::show<int>(self, content, options);
  });
}

void AgentChatApp::sendPendingInitial() {
  // Waits for the sign-in; sent once the user is signed in.
  if (pendingInitial_.isEmpty() || !signedIn() || !session_ || !session_->conversation()) return;
  const QString text = pendingInitial_;
  pendingInitial_.clear();
  store_->recordAutoSentMessage(options_.chatInstanceKey, text);
  send(text);
}

void AgentChatApp::loadEarlier() {
  if (firstBuilt_ == 0 || loadingEarlier_) return;
  loadingEarlier_ = true;
  QPointer<AgentChatApp> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    if (self->firstBuilt_ == 0) {
      self->loadingEarlier_ = false;
      return;
    }
    const auto views = self->messageViews();
    if (!views.empty()) {
      if (self->anchor_) self->anchor_->removeEventFilter(self);
      self->anchor_ = views.front();
      self->anchorOffset_ = views.front()->y() - self->scroll_->verticalScrollBar()->value();
      // It moves down as the earlier messages are laid out above it; the view follows it.
      views.front()->installEventFilter(self);
    }
    // A few per turn of the event loop: a frame never waits for a whole page of messages.
    self->firstBuilt_ = std::max(0, self->firstBuilt_ - kEarlierMessagesPerSlice);
    self->renderMessages();
    self->loadingEarlier_ = false;
    // Still near the top: the next few follow in the next turn.
    if (self->firstBuilt_ > 0 && self->scroll_->verticalScrollBar()->value() < self->scroll_->viewport()->height()) self->loadEarlier();
  });
}

void AgentChatApp::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateLayout();
}

bool AgentChatApp::eventFilter(QObject* watched, QEvent* event) {
  // Scrolling back to read stops the chat from following the end.
  if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
    if (static_cast<QWheelEvent*>(event)->angleDelta().y() > 0) {
      userScrolledAway_ = true;
      if (scroll_->verticalScrollBar()->value() == 0) loadEarlier();
    }
    if (anchor_) anchor_->removeEventFilter(this);
    anchor_.clear();
  }
  if (anchor_ && watched == anchor_ && event->type() == QEvent::Move) {
    scroll_->verticalScrollBar()->setValue(anchor_->y() - anchorOffset_);
  }
  if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    const int side = std::max(8, (scroll_->viewport()->width() - 700) / 2);
    messageColumn_->setContentsMargins(side, 8, side, 8);
  }
  return QWidget::eventFilter(watched, event);
}

void AgentChatApp::updateInputState() {
  const bool usable = session_ && session_->available() && session_->conversation() && !session_->notifier().state().error;
  input_->setEnabledInput(usable);
  const bool loading = session_ && session_->notifier().state().isLoading;
  input_->setLoading(loading);
  // The message being answered shows its own progress; the send button spins only otherwise.
  input_->setShowLoadingIndicator(!(loading && session_->notifier().state().currentProcessingMessageId));
  input_->setAutoApproval(store_ && store_->services().autoApprove && store_->services().autoApprove());
  if (options_.hintText.isEmpty()) {
    input_->setHintText(session_ && session_->conversation() ? QStringLiteral("Ask...")
                                                             : QStringLiteral("Start a new conversation first"));
  }
}

void AgentChatApp::scheduleRender() {
  updateInputState();
  // Many stream events arrive at once; one update for all of them.
  if (renderPending_) return;
  renderPending_ = true;
  QPointer<AgentChatApp> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    self->renderPending_ = false;
    self->renderMessages();
    Q_EMIT self->conversationChanged();
  });
}

void AgentChatApp::newConversation() {
  if (!session_) return;
  Json context = options_.context.is_object() ? options_.context : Json::object();
  if (!options_.widgetMode.isEmpty()) context["widget_mode"] = options_.widgetMode.toStdString();
  session_->startNewConversation(std::optional<Json>(context));
  pending_.clear();
  seenAttachmentIds_.clear();
  input_->setAttachments(pending_);
  renderMessages();
}

void AgentChatApp::setStartNewConversation(bool start) {
  if (start && !startFlag_) newConversation();
  startFlag_ = start;
}

void AgentChatApp::setToolOverrides(AgentToolOverrides overrides) {
  options_.toolOverrides = std::move(overrides);
  if (!session_) return;
  std::set<QString> asking;
  if (options_.toolOverridesAskUser) {
    for (const auto& [name, tool] : options_.toolOverrides) asking.insert(name);
  }
  session_->setToolOverrides(options_.toolOverrides, std::move(asking));
}

void AgentChatApp::setAttachments(const std::vector<AgentAttachment>& attachments) {
  bool changed = false;
  for (const auto& attachment : attachments) {
    if (std::find(seenAttachmentIds_.begin(), seenAttachmentIds_.end(), attachment.id) != seenAttachmentIds_.end()) continue;
    seenAttachmentIds_.push_back(attachment.id);
    pending_.push_back(attachment);
    changed = true;
  }
  if (changed) input_->setAttachments(pending_);
}

void AgentChatApp::addAttachments(const std::vector<AgentAttachment>& attachments) {
  bool changed = false;
  for (const auto& attachment : attachments) {
    if (std::any_of(pending_.begin(), pending_.end(), [&](const AgentAttachment& a) { return a.id == attachment.id; })) continue;
    pending_.push_back(attachment);
    changed = true;
  }
  if (changed) input_->setAttachments(pending_);
}

void AgentChatApp::send(const QString& text) {
  if (!session_ || !signedIn()) return;
  if (!session_->conversation()) return;
  if (!session_->send(text, pending_, options_.messageDecorator)) return;
  if (!suggestionsFaded_) {
    suggestionsFaded_ = true;
    for (auto* label : suggestions_->findChildren<QLabel*>()) static_cast<PromptLabel*>(label)->setOpacity(0.0);
  }
  pending_.clear();
  input_->setAttachments(pending_);
  userScrolledAway_ = false;
  scheduleRender();
}

void AgentChatApp::retryMessage(const QString& requested) {
  if (!session_) return;
  const AgentConversation* conversation = session_->conversation();
  if (!conversation) return;
  const AgentMessage* found = conversation->message(requested);
  if (!found) return;
  // A failed answer is retried by sending its question again.
  if (found->type != AgentMessageType::user && found->status == AgentMessageStatus::failed) {
    const AgentMessage* question = nullptr;
    for (const auto& m : conversation->messages) {
      if (m.id == requested) break;
      if (m.type == AgentMessageType::user) question = &m;
    }
    found = question;
  }
  if (!found || found->type != AgentMessageType::user) return;
  const QString id = found->id;
  session_->cancel();
  QPointer<AgentChatApp> self(this);
  // A fresh backend session first: the old one holds the turns being taken back.
  session_->startNewSession([self, id](const QString& error) {
    if (!self || !self->session_) return;
    if (!error.isEmpty()) {
      self->toast(QStringLiteral("Error"), QStringLiteral("The message could not be sent again: ") + error, true);
      return;
    }
    guarded(self, QStringLiteral("Error retrying the message"), [&] {
      const AgentConversation* now = self->session_->conversation();
      if (!now) return;
      const auto it = std::find_if(now->messages.begin(), now->messages.end(), [&](const AgentMessage& m) { return m.id == id; });
      if (it == now->messages.end()) return;
      const AgentMessage message = *it;
      std::vector<QString> later;
      for (auto m = it; m != now->messages.end(); ++m) later.push_back(m->id);
      for (const auto& removeId : later) self->session_->notifier().removeMessage(removeId);
      for (const auto& attachment : message.attachments) self->pending_.push_back(attachment);
      self->input_->setAttachments(self->pending_);
      self->send(message.content);
    });
  });
}

void AgentChatApp::deleteMessage(const QString& id) {
  if (session_) session_->notifier().removeMessage(id);
}

std::vector<AgentMessageWidget*> AgentChatApp::messageViews() const {
  std::vector<AgentMessageWidget*> out;
  for (int i = 0; i < messageColumn_->count(); ++i) {
    if (auto* view = qobject_cast<AgentMessageWidget*>(messageColumn_->itemAt(i)->widget())) out.push_back(view);
  }
  return out;
}

void AgentChatApp::updateLayout() {
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  const bool empty = !conversation || conversation->messages.empty();
  const bool narrow = ui::app_layout::isMobileSize(this);
  if (infoButton_) infoButton_->setVisible(!narrow);
  // Messages in a column at most 700 px wide, centred.
  const int side = std::max(8, (scroll_->viewport()->width() - 700) / 2);
  messageColumn_->setContentsMargins(side, 8, side, 8);
  suggestions_->setFixedWidth(std::max(200, std::min(600, width() - 32)));
  scroll_->setVisible(!empty);
  empty_->setVisible(empty);
  // The composer is the same widget in both layouts: its text and focus carry over.
  if (empty) {
    if (inputHolder_->parentWidget() != empty_ || emptyColumn_->indexOf(inputHolder_) < 0) {
      pageColumn_->removeWidget(inputHolder_);
      inputHolder_->setParent(empty_);
    }
    while (QLayoutItem* item = emptyColumn_->takeAt(0)) delete item;
    const bool atBottom = options_.inputAtBottomWhenEmpty && !narrow;
    if (!narrow) emptyColumn_->addStretch(1);
    emptyColumn_->addWidget(inputHolder_);
    if (options_.showSuggestionChips && !atBottom) {
      emptyColumn_->addSpacing(32);
      emptyColumn_->addWidget(suggestions_, 0, Qt::AlignHCenter);
      suggestions_->show();
    } else {
      suggestions_->hide();
    }
    if (atBottom) {
      emptyColumn_->addSpacing(16);
    } else {
      emptyColumn_->addStretch(narrow ? 1 : 2);
    }
    inputHolder_->show();
  } else if (pageColumn_->indexOf(inputHolder_) < 0) {
    emptyColumn_->removeWidget(inputHolder_);
    inputHolder_->setParent(chatPage_);
    pageColumn_->addWidget(inputHolder_);
    suggestions_->hide();
    inputHolder_->show();
  }
}

const AgentMessage* stickyPlanMessage(const AgentChatState& state) {
  if (!state.currentConversation || state.currentConversation->messages.empty()) return nullptr;
  const auto& messages = state.currentConversation->messages;
  auto holdsPlan = [](const AgentMessage& m) {
    return m.type == AgentMessageType::assistant && m.status != AgentMessageStatus::cancelled && !m.planSteps.empty();
  };
  if (state.currentProcessingMessageId) {
    for (const auto& m : messages) {
      if (m.id != *state.currentProcessingMessageId) continue;
      if (holdsPlan(m)) return &m;
      break;
    }
  }
  return holdsPlan(messages.back()) ? &messages.back() : nullptr;
}

bool isPlanExecuting(const AgentMessage& m) {
  return m.isStreaming || m.status == AgentMessageStatus::streaming || m.status == AgentMessageStatus::toolProgress ||
         m.status == AgentMessageStatus::processing || m.status == AgentMessageStatus::pendingApproval;
}

void AgentChatApp::renderMessages() {
  stack_->setCurrentWidget(signedIn() ? chatPage_ : signInNotice_);
  signInQuestion_->setText(pendingInitial_.isEmpty() ? QString()
                                                     : QStringLiteral("Your question is kept and sent once you sign in: \u201C") +
                                                           pendingInitial_ + QStringLiteral("\u201D"));
  signInQuestion_->setVisible(!pendingInitial_.isEmpty() && !signedIn());
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  // The plan of the running (or last) answer stands over the composer.
  const AgentMessage* plan = session_ ? stickyPlanMessage(session_->notifier().state()) : nullptr;
  if (plan) {
    planHeader_->setPlan(plan->id, plan->planSteps, isPlanExecuting(*plan));
  } else {
    planHeader_->setPlan(QString(), {}, false);
  }
  std::set<QString> present;
  std::vector<AgentMessageWidget*> ordered;
  if (conversation) {
    if (conversation->id != builtConversationId_) {
      builtConversationId_ = conversation->id;
      firstBuilt_ = std::max(0, int(conversation->messages.size()) - kInitialMessageViews);
    }
    firstBuilt_ = std::min(firstBuilt_, int(conversation->messages.size()));
    for (size_t i = size_t(firstBuilt_); i < conversation->messages.size(); ++i) {
      const auto& message = conversation->messages[i];
      present.insert(message.id);
      auto it = views_.find(message.id);
      if (it == views_.end()) {
        const QMargins m = messageColumn_->contentsMargins();
        auto* view = new AgentMessageWidget(message, &actions_, messages_, scroll_->viewport()->width() - m.left() - m.right());
        // A message first shown while it streams fades in, once.
        if (message.isStreaming || message.status == AgentMessageStatus::streaming) view->startEntranceFade();
        it = views_.emplace(message.id, view).first;
      } else {
        it->second->setMessage(message);
      }
      ordered.push_back(it->second);
    }
  }
  for (auto it = views_.begin(); it != views_.end();) {
    if (!present.count(it->first)) {
      messageColumn_->removeWidget(it->second);
      it->second->hide();
      it->second->deleteLater();
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  // Re-lay only when the order changed (a new message, a removed one).
  std::vector<AgentMessageWidget*> shown = messageViews();
  if (shown != ordered) {
    while (QLayoutItem* item = messageColumn_->takeAt(0)) delete item;
    for (auto* view : ordered) messageColumn_->addWidget(view);
    messageColumn_->addStretch(1);
  }
  updateLayout();
}

}  // namespace vadavuv::assistant

