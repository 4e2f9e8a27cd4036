// The composer's parts: its buttons, its chips and its mentions.
#include "features/assistant/screens/agent_chat_input_parts.h"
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
    // The field must keep the focus while the list is open: ComposerMentions hides the list as
    // soon as the field loses it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(4, 8, 4, 8);
    column_->setSpacing(0);
    hide();
  }
  // Rebuilds all rows. A row reports its position in `options`, so the list must be filled again
  // whenever the owner's options change, as showList() does.
  void setOptions(const std::vector<search::SearchResult>& options, int highlighted) {
    while (QLayoutItem* item = column_->takeAt(0)) {
      if (item->widget()) {
        // Old rows are hidden at once, since deletion waits for the event loop and they would
        // otherwise remain visible among the new ones.
        item->widget()->hide();
        item->widget()->deleteLater();
      }
      delete item;
    }
    const auto& theme = ui::currentTheme();
    for (size_t i = 0; i < options.size(); ++i) {
      auto* row = new MentionRow([this, i] { choose_(int(i)); }, this);
      row->setObjectName(QStringLiteral("agentChatMentionOption"));
      row->setProperty("resultId", options[i].id);
      row->setProperty("displayName", options[i].displayName);
      row->highlighted = int(i) == highlighted;
      auto* c = new QVBoxLayout(row);
      c->setContentsMargins(10, 4, 10, 4);
      c->setSpacing(0);
      QFont title = theme.bodySmall.font();
      title.setPixelSize(12);
      auto* name = chat_parts::textLabel(options[i].displayName, theme.bodySmall, theme.colorScheme.onSurface, row);
      name->setWordWrap(false);
      name->setFont(title);
      // Mouse events pass through the labels to the row, which handles the click for its whole
      // area.
      name->setAttribute(Qt::WA_TransparentForMouseEvents);
      c->addWidget(name);
      if (!options[i].previewText.isEmpty()) {
        QFont small = title;
        small.setPixelSize(10);
        auto* preview = chat_parts::textLabel(QString(), theme.bodySmall, ui::withOpacity(theme.colorScheme.onSurface, 0.6), row);
        preview->setWordWrap(false);
        preview->setFont(small);
        // Fits the widest list: 400 px less the margins of 4 and 10 on both sides leaves 372 for
        // the text.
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
    // The half-pixel inset keeps the 1 px border line inside the widget, where it is not cut off.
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
      // Posted, because a choice may hide the list and replace its rows, this one included. As the
      // row is the timer's context, a row already destroyed chooses nothing.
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
      // Runs after the mouse event is over, as the action may rebuild the strip and remove this
      // chip.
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
    // Turns without end, one round a second, until setSpinning(false) stops it. Every new value
    // asks for a repaint, and paintEvent() reads the angle from the animation.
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
    // With sides of 30 and 38 the radius is 15 and 19, which makes a full circle; the limit of 24
    // only matters above 48 px.
    const qreal radius = std::min<qreal>(24, width() / 2.0);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(path, fill_);
    // The hover veil grows with the hover level up to 12 % white, and a disabled button shows
    // none.
    if (isEnabled() && hoverLevel() > 0) p.fillPath(path, ui::withOpacity(QColor(Qt::white), 0.12 * hoverLevel()));
    if (spinning_) {
      const qreal s = spinnerSize_;
      const QRectF box((width() - s) / 2, (height() - s) / 2, s, s);
      p.setPen(QPen(content_, 2, Qt::SolidLine, Qt::RoundCap));
      // Qt counts angles in sixteenths of a degree, counter-clockwise. The minus makes the arc
      // turn clockwise: at 90 degrees it starts at -1440, and its length of 4320 is three quarters
      // of a circle. The box is inset by half of the 2 px pen.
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

// ---- the send and stop buttons ----

ComposerSendButtons::ComposerSendButtons(QWidget* composer, std::function<void()> send, std::function<void()> stopTurn) {
  // While the assistant works: the cancel button, then the send slot.
  auto* stop = new ComposerButton(char16_t(0xE1B2), composer);
  stop->setObjectName(QStringLiteral("agentChatStop"));
  stop->setToolTip(l10n::uiText(l10n::ChatText::chatCancelRequest));
  stop->setAccessibleName(l10n::uiText(l10n::ChatText::chatCancelRequest));
  stop->hide();
  stop->setOnPressed(std::move(stopTurn));
  stop_ = stop;
  auto* sendButton = new ComposerButton(char16_t(0xE152), composer);
  sendButton->setObjectName(QStringLiteral("agentChatSend"));
  sendButton->setToolTip(l10n::uiText(l10n::ChatText::chatSendMessage));
  sendButton->setAccessibleName(l10n::uiText(l10n::ChatText::chatSendMessage));
  send_ = sendButton;
  // The slot keeps its place while it is faded out.
  opacity_ = new QGraphicsOpacityEffect(send_);
  // Opacity, mouse transparency and focus policy together form the hidden state of the slot.
  // show() changes all three together, so a change to one belongs in both places.
  opacity_->setOpacity(0.0);
  send_->setGraphicsEffect(opacity_);
  send_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  send_->setFocusPolicy(Qt::NoFocus);
  fade_ = new QVariantAnimation(composer);
  fade_->setObjectName(QStringLiteral("agentChatSendFade"));
  fade_->setDuration(120);
  fade_->setEasingCurve(QEasingCurve::OutCubic);
  // A copy of the pointer, so the animation's callback does not depend on this object. The effect
  // belongs to the send button, which is itself a child of the composer.
  QGraphicsOpacityEffect* opacity = opacity_;
  QObject::connect(fade_, &QVariantAnimation::valueChanged, composer, [opacity](const QVariant& v) { opacity->setOpacity(v.toDouble()); });
  send_->setOnPressed(std::move(send));
}

void ComposerSendButtons::addTo(QHBoxLayout* row) {
  // Both are aligned to the bottom, so they stay at the lower edge when the row grows taller.
  row->addWidget(stop_, 0, Qt::AlignBottom);
  row->addWidget(send_, 0, Qt::AlignBottom);
}

void ComposerSendButtons::fit(bool mobile) {
  // The casts hold because the constructor creates both buttons as ComposerButton. Side, glyph and
  // spinner are 38, 20 and 18 px on mobile and 30, 18 and 14 px otherwise.
  static_cast<ComposerButton*>(send_)->setSide(mobile ? 38 : 30, mobile ? 20 : 18, mobile ? 18 : 14);
  static_cast<ComposerButton*>(stop_)->setSide(mobile ? 38 : 30, mobile ? 20 : 18, mobile ? 18 : 14);
}

bool ComposerSendButtons::setSpinner(bool spinner) {
  // The result tells the caller whether anything changed. Nothing is repainted here: the new value
  // takes effect at the next show().
  if (spinner == spinner_) return false;
  spinner_ = spinner;
  return true;
}

void ComposerSendButtons::show(bool canSend, bool hasText, bool loading, bool stoppable) {
  const auto& scheme = ui::currentTheme().colorScheme;
  auto* send = static_cast<ComposerButton*>(send_);
  // Being able to send and being visible are separate matters: while a turn loads over an empty
  // field the slot is shown, yet `canSend` may still disable the button.
  send->setEnabled(canSend);
  const QColor onAccent = scheme.dark ? QColor(Qt::black) : QColor(Qt::white);
  send->setColors(canSend ? chat_parts::accent() : ui::withOpacity(scheme.outline, 0.3), canSend ? onAccent : ui::withOpacity(scheme.onSurface, 0.5));
  send->setSpinning(loading && spinner_);
  // An empty field while nothing runs has nothing to send: the slot fades out and lets taps through.
  const bool slotShown = hasText || loading;
  // Only a real change starts a fade. Clicks and focus switch at once and do not wait for the 120
  // ms to pass.
  if (slotShown != slotShown_) {
    slotShown_ = slotShown;
    send_->setAttribute(Qt::WA_TransparentForMouseEvents, !slotShown);
    send_->setFocusPolicy(slotShown ? Qt::StrongFocus : Qt::NoFocus);
    fade_->stop();
    // Starts from the opacity reached so far: if a fade-out is turned round at 0.4, the slot goes
    // from 0.4 to 1 without a jump.
    fade_->setStartValue(opacity_->opacity());
    fade_->setEndValue(slotShown ? 1.0 : 0.0);
    fade_->start();
  }
  auto* stop = static_cast<ComposerButton*>(stop_);
  stop->setColors(scheme.error, scheme.onError);
  stop_->setVisible(loading && stoppable);
}

// ---- the chips ----

ComposerChips::ComposerChips(QWidget* composer, const AgentChatInputOptions& options, std::function<void(const QString&)> remove)
    : composer_(composer), options_(options), remove_(std::move(remove)) {
  const bool narrow = ui::app_layout::isMobileSize(composer);
  chips_ = new QWidget(composer);
  chips_->setObjectName(QStringLiteral("agentChatAttachments"));
  // Given the strip as its parent, the flow becomes the strip's layout, which the next line and
  // rebuild() fetch through layout().
  new ui::FlowLayout(chips_, narrow ? 6 : 8, narrow ? 6 : 4);
  chips_->layout()->setContentsMargins(0, 0, 0, 0);
}

void ComposerChips::setDataInfo(const QStringList& integrations, const QStringList& sportTypes) {
  integrations_ = integrations;
  sportTypes_ = sportTypes;
  rebuild();
}

void ComposerChips::setAutoApproval(bool on) {
  // An unchanged value skips the rebuild, which would replace every chip.
  if (on == autoApproval_) return;
  autoApproval_ = on;
  rebuild();
}

void ComposerChips::setAttachments(const std::vector<AgentAttachment>& attachments) {
  attachments_ = attachments;
  rebuild();
}

void ComposerChips::fitRow() {
  // isVisibleTo() also holds while the window itself is not yet shown, so the height can be set
  // before the first display.
  if (!chips_->isVisibleTo(composer_)) return;
  // Before the first layout the strip has no width, so one is estimated: a composer of 400 px
  // gives 320, and the estimate never falls below 100.
  const int width = chips_->width() > 0 ? chips_->width() : std::max(100, composer_->width() - 80);
  const int h = chips_->layout()->heightForWidth(width);
  // The flow wraps, so its height depends on the width; it is fixed only when it differs, to avoid
  // needless layout passes.
  if (h > 0 && chips_->height() != h) chips_->setFixedHeight(h);
}

void ComposerChips::openAttach() {
  // On mobile the host opens its own choice through a callback; elsewhere the picker opens at the
  // attach chip and returns the chosen attachments.
  if (ui::app_layout::isMobileSize(composer_)) {
    if (options_.onAttachPressed) options_.onAttachPressed();
    return;
  }
  QPointer<QWidget> composer(composer_);
  const AgentChatInputOptions* options = &options_;
  AgentAttachmentPicker::showPopup(attachChip_, options_.search, [composer, options](std::vector<AgentAttachment> chosen) {
    // The weak pointer watches only the composer, so the options must live at least as long as it
    // does.
    if (composer && options->onAttachmentsSelected) options->onAttachmentsSelected(chosen);
  });
}

void ComposerChips::rebuild() {
  QLayout* flow = chips_->layout();
  while (QLayoutItem* item = flow->takeAt(0)) {
    if (item->widget()) {
      item->widget()->hide();
      item->widget()->deleteLater();
    }
    delete item;
  }
  // The old chip is about to be deleted. The pointer stays null when no attach callback is set,
  // since no new chip is made then.
  attachChip_ = nullptr;
  const auto& theme = ui::currentTheme();
  const bool narrow = ui::app_layout::isMobileSize(composer_);
  if (options_.onAttachPressed || options_.onAttachmentsSelected) {
    // The chip is a child of the strip, which this part's composer owns.
    auto* attach = new TapChip([this](TapChip*) {
      chat_parts::guarded(composer_, QStringLiteral("Error opening the attachments"), [&] { openAttach(); });
    }, chips_);
    attach->setObjectName(QStringLiteral("agentChatAttach"));
    attach->setToolTip(l10n::uiText(l10n::ChatText::chatAttachData));
    attach->setAccessibleName(l10n::uiText(l10n::ChatText::chatAttachData));
    attach->setText(QString(QChar(char16_t(0xE13D))));
    attach->setFont(ui::lucideFont(narrow ? 18 : 16));
    attach->setAlignment(Qt::AlignCenter);
    const bool dark = theme.colorScheme.dark;
    // Black on white in a dark theme, white on black in a light one.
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
    // Rich text lets one label mix the icon font with its own. The last arg() takes glyph and text
    // in one pass, so a percent sign in the text is not taken for a placeholder.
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
    // Copied for the remove callback, which lives on after the loop and must not refer into
    // `attachments_`.
    const QString id = attachment.id;
    auto* chip = new AgentAttachmentChip(attachment, [this, id] {
      if (remove_) remove_(id);
    }, true, std::nullopt, chips_);
    chip->setObjectName(QStringLiteral("agentChatAttachment_") + attachment.id);
    flow->addWidget(chip);
  }
  // An empty strip is hidden and takes no room. This has to come before fitRow(), which returns at
  // once for a hidden strip.
  chips_->setVisible(flow->count() > 0);
  fitRow();
  // Measured a second time from the event loop, when the layout may have given the strip its real
  // width in place of the estimate.
  QTimer::singleShot(0, chips_, [this] { fitRow(); });
}

// ---- mentions ----

ComposerMentions::ComposerMentions(QWidget* composer, MentionTextEdit* field, const AgentChatInputOptions& options)
    : composer_(composer), field_(field), options_(options) {}

ComposerMentions::~ComposerMentions() {
  tokens_.clear();
  // The list is a child of the window, not of the composer, so it would outlive this object while
  // its callback still points here. If the window went first, the pointer is already null.
  delete list_.data();
}

bool ComposerMentions::listOpen() const {
  // Tells whether there is something to choose from, without looking at the list widget or at the
  // focus.
  return options_.mentionConfig && options_.mentionConfig->enabled && !offered_.empty() && !dismissed_;
}

// Needs a non-empty `offered_`, as listOpen() checks, because the arrow keys take a remainder by
// its size. Returns true when the key was used here.
bool ComposerMentions::navigate(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down) {
    highlighted_ = (highlighted_ + 1) % int(offered_.size());
    showList();
    return true;
  }
  if (event->key() == Qt::Key_Up) {
    // Adding the size before the subtraction keeps the value from going negative: with three
    // entries, Up from 0 gives (0 + 3 - 1) % 3 = 2.
    highlighted_ = (highlighted_ + int(offered_.size()) - 1) % int(offered_.size());
    showList();
    return true;
  }
  if (event->key() == Qt::Key_Escape) {
    // Lasts until the text changes by something other than selectItem(); moving the cursor does
    // not bring the list back.
    dismissed_ = true;
    if (list_) list_->hide();
    return true;
  }
  // "/" after a prefix that names one domain completes it: "@tr/" becomes "@training/".
  if (event->text() == QLatin1String("/") && parse_ && parse_->mode == AgentMentionMode::domain && offered_.size() == 1 &&
      domainSuggestionKey(offered_.front())) {
    // The inserted text already ends in a slash, so the key is reported as used.
    applyDomain(*domainSuggestionKey(offered_.front()));
    return true;
  }
  return false;
}

void ComposerMentions::textChanged() {
  // Runs even while `applying_` is set; only the return of a dismissed list and the loading are
  // held back then.
  syncAttachmentsWithText();
  if (!applying_) dismissed_ = false;
  load();
}

void ComposerMentions::cursorMoved() { load(); }

void ComposerMentions::focusChanged(bool focused) {
  // Losing the focus hides the list but keeps the offers, so showList() can bring them back
  // without another search.
  if (!focused && list_) list_->hide();
  if (focused) showList();
}

void ComposerMentions::windowMoved() {
  // The position is worked out in window coordinates, so a visible list has to be placed again.
  if (list_ && list_->isVisible()) showList();
}

void ComposerMentions::clear() {
  // Forgets the recorded mentions as well; reset() alone ends just the mention being typed.
  // Neither changes the field's text or reports a removed attachment.
  tokens_.clear();
  reset();
}

void ComposerMentions::reset() {
  parse_.reset();
  offered_.clear();
  loading_ = false;
  offeredKey_.reset();
  highlighted_ = 0;
  if (list_) list_->hide();
}

void ComposerMentions::load() {
  // selectItem() writes text and cursor in two steps; the state between them must not start a
  // search.
  if (applying_) return;
  const auto& config = options_.mentionConfig;
  std::optional<AgentMentionParseResult> parsed;
  if (config && config->enabled) parsed = parseMentionContext(field_->cursorPosition(), field_->toPlainText());
  if (!parsed) {
    // With no mention before and none now there is nothing to put back.
    if (!parse_ && offered_.empty()) return;
    reset();
    search_.drop();
    return;
  }
  // Stored before the check of the key below: the same query may now stand at another place in the
  // text, and choosing an entry relies on the current offsets.
  parse_ = parsed;
  // Mode and both queries in one string: domain "training" with item text "run" gives
  // "item:training:run".
  const QString key = (parsed->mode == AgentMentionMode::domain ? QStringLiteral("domain") : QStringLiteral("item")) +
                      QStringLiteral(":") + parsed->domainQuery + QStringLiteral(":") + parsed->itemQuery;
  // A cursor move inside an answered query ends here and keeps the highlighted entry. While the
  // answer is still awaited, the search is asked again.
  if (offeredKey_ == key && !loading_) return;
  if (parsed->mode == AgentMentionMode::domain) {
    // Domains are matched from the configuration without a search, so the one kept from an earlier
    // item query is dropped.
    search_.drop();
    offered_ = domainSuggestions(*config, parsed->domainQuery);
    loading_ = false;
    offeredKey_ = key;
    highlighted_ = 0;
    showList();
    return;
  }
  loading_ = true;
  offeredKey_ = key;
  // What was offered for the earlier text is not chosen while the records load.
  offered_.clear();
  if (list_) list_->hide();
  // Stays null when the typed domain is not configured. No task is made then, and the list ends up
  // empty and hidden.
  const AgentMentionDomain* domain = nullptr;
  for (const auto& d : config->domains) {
    if (d.key == parsed->domainQuery) domain = &d;
  }
  ChatDomainSearchTask task;
  if (domain) task = chatDomainSearchTask(options_.search, mentionSearchOptions(domain->searchDomain), mentionSearchText(parsed->itemQuery));
  if (!task) {
    search_.drop();
    offered_.clear();
    loading_ = false;
    showList();
    return;
  }
  // The answer never comes after `search_`, this part's, went.
  askChatDomainSearch(search_, std::move(task), [this, key](std::optional<search::SearchResultSet> set, const QString& error) {
    // No result set means that the search failed: it is logged, and the user simply sees no
    // suggestions.
    if (!set) {
      getLogger().error(QStringLiteral("[AgentChatInputMention] item search failed"), error);
      offered_.clear();
    } else {
      offered_ = set->allResults();
    }
    loading_ = false;
    offeredKey_ = key;
    highlighted_ = 0;
    showList();
  });
}

void ComposerMentions::showList() {
  // Focus, offers and no dismissal are all required, so callers may call this after any change and
  // let it decide.
  const bool open = field_->hasFocus() && !offered_.empty() && !dismissed_;
  if (!open) {
    if (list_) list_->hide();
    return;
  }
  QWidget* top = composer_->window();
  // As a child of the window the list can reach beyond the composer. If the composer has moved to
  // another window, the list is made anew there.
  if (!list_ || list_->parentWidget() != top) {
    delete list_;
    // The list goes with this part.
    list_ = new MentionSuggestionList([this](int i) { choose(i); }, top);
  }
  list_->setOptions(offered_, highlighted_);
  // Follows the field between 220 and 400 px: a field of 100 gives 220, one of 300 gives 300, one
  // of 900 gives 400.
  const int width = std::min(400, std::max(220, field_->width()));
  list_->setFixedWidth(width);
  list_->adjustSize();
  const int height = std::min(240, list_->sizeHint().height());
  list_->setFixedHeight(height);
  // Under the field's left edge; above it when the window ends first.
  QPoint at = field_->mapTo(top, QPoint(0, field_->height()));
  // In a window 600 high, a list of 120 under a field ending at 560 would reach 680. With the
  // field's top at 530 it goes to 530 - 122 = 408, which leaves a gap of 2 px.
  if (at.y() + height > top->height()) at = field_->mapTo(top, QPoint(0, 0)) - QPoint(0, height + 2);
  // The inner max() keeps the upper bound from falling below 0 when the window is narrower than
  // the list; std::clamp() requires ordered bounds.
  at.setX(std::clamp(at.x(), 0, std::max(0, top->width() - width)));
  at.setY(std::max(0, at.y()));
  list_->move(at);
  list_->show();
  list_->raise();
}

void ComposerMentions::choose(int index) {
  // A click arrives through a timer, and by then the offers may have changed or the mention may be
  // gone.
  if (index < 0 || index >= int(offered_.size()) || !parse_) return;
  // A copy, because both ways below call reset(), which empties `offered_`.
  const search::SearchResult chosen = offered_[size_t(index)];
  if (const auto key = domainSuggestionKey(chosen)) {
    applyDomain(*key);
  } else {
    selectItem(chosen);
  }
}

void ComposerMentions::applyDomain(const QString& key) {
  if (!parse_) return;
  // Copied before reset() clears the parsed mention; the offsets are still needed to put the text
  // together.
  const AgentMentionParseResult p = *parse_;
  const QString text = field_->toPlainText();
  const QString inserted = QStringLiteral("@") + key + QStringLiteral("/");
  reset();
  // Replaces the part from the "@" to the cursor. In "see @tr now", with start 4 and cursor 7, the
  // key "training" gives "see @training/ now" and the cursor goes to 14.
  field_->setPlainText(text.left(p.mentionStart) + inserted + text.mid(p.cursorOffset));
  // Setting the cursor asks again: the domain's newest records.
  field_->setCursorPosition(p.mentionStart + int(inserted.size()));
  load();
}

void ComposerMentions::selectItem(const search::SearchResult& result) {
  if (!parse_) return;
  const AgentMentionParseResult p = *parse_;
  const QString token = QStringLiteral("@") + p.domainQuery + QStringLiteral("/") + result.id;
  const QString text = field_->toPlainText();
  // Registered before the token enters the text, so the field's cache already has the record when
  // the text changes.
  field_->cache().registerTokenData(p.domainQuery, result.id, result);
  AgentAttachment attachment = search::searchResultToAttachment(result);
  // The end is exclusive: "@training/42" has 12 characters, so from position 4 the range is 4 to
  // 16.
  MentionToken recorded{token, p.mentionStart, p.mentionStart + int(token.size()), p.domainQuery, result.id, result};
  // Both field calls below can report back to this object. The flag stops load() from taking the
  // finished token for a mention still being typed.
  applying_ = true;
  // The token stands in the text before the check of intact tokens runs.
  tokens_[attachment.id] = recorded;
  field_->setPlainText(text.left(p.mentionStart) + token + text.mid(p.cursorOffset));
  field_->setCursorPosition(p.mentionStart + int(token.size()));
  applying_ = false;
  reset();
  // Told last, when text, token record and suggestion state already agree, since the receiver may
  // call back into the composer.
  if (options_.onAttachmentsAdded) options_.onAttachmentsAdded({attachment});
}

void ComposerMentions::syncAttachmentsWithText() {
  if (tokens_.empty()) return;
  // The direction from text to attachments: a token damaged by editing takes its attachment with
  // it. The ids are the attachment ids used as keys in `tokens_`.
  for (const QString& id : dropBrokenMentionTokens(tokens_, field_->toPlainText())) {
    if (options_.onRemoveAttachment) options_.onRemoveAttachment(id);
  }
}

void ComposerMentions::removeAttachmentAndToken(const QString& attachmentId) {
  if (const auto it = tokens_.find(attachmentId); it != tokens_.end()) {
    const MentionToken token = it->second;
    // Erased before the text changes. Otherwise the field's change would lead to
    // syncAttachmentsWithText(), which would find the token missing and report the same attachment
    // a second time.
    tokens_.erase(it);
    const QString text = field_->toPlainText();
    field_->cache().removeTokenFromCache(token.domain, token.itemId);
    // Cuts only where the recorded range still fits the text. From "go @training/42 now" the range
    // 3 to 15 is taken out, both spaces stay, and the cursor goes to 3.
    if (token.start >= 0 && token.end <= text.size() && token.start <= token.end) {
      field_->setPlainText(text.left(token.start) + text.mid(token.end));
      field_->setCursorPosition(token.start);
    }
  }
  // Also reached for an attachment that never had a token, such as one chosen in the picker.
  if (options_.onRemoveAttachment) options_.onRemoveAttachment(attachmentId);
}

}  // namespace vadavuv::assistant
