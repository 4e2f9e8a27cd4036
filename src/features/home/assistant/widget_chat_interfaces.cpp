/*
 * Turns typed prompts into asynchronous widget requests, for a new widget or for a changed copy of
 * an existing one. In both composers the text goes through submit, which trims it, locks the
 * composer, gathers the parameters and starts the call. The answer reaches a lambda that holds the
 * composer through a QPointer, since the composer may be destroyed while the request runs. The
 * loading flag ties this together: it turns down a second submit and picks the heavier border in
 * paintEvent. The creator also keeps a list of attached widgets, which is shown again as chips
 * after each change.
 */
#include "features/home/assistant/widget_chat_interfaces.h"

#include "features/home/assistant/widget_attachment_views.h"

#include "common_components/ai/ai_sweep_border_burst.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {
namespace {

// Read from the theme at each call and not cached, so a repaint after a theme switch picks up the
// new accent.
QColor composerAccent() {
  return ui::currentTheme().isDark() ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B);
}

// The composer's frame: the surface with a rounded border in the assistant's accent.
void paintComposerFrame(QWidget* widget, bool busy) {
  const auto& theme = ui::currentTheme();
  const QColor accent = composerAccent();
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The inset leaves room for the stroke, which is centred on the path: the busy pen is 2 wide, so
  // it reaches 1 pixel outwards and just meets the widget's edge instead of being cut off.
  path.addRoundedRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1), 14, 14);
  p.fillPath(path, theme.colorScheme.surfaceContainerHigh);
  p.setPen(QPen(ui::withOpacity(accent, busy ? 1.0 : 0.65), busy ? 2 : 1));
  p.drawPath(path);
}

// The prompt field lies on the frame's fill, in the theme's text colours; both follow a switch.
void followComposerTheme(QWidget* frame, QLineEdit* field, ui::VadavuvIconButton* send) {
  // The raw pointers hold because the field and the button are children of the frame, and the
  // frame is the context of the connection below, which ends with it.
  const auto apply = [frame, field, send] {
    const auto& c = ui::currentTheme().colorScheme;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, c.onSurface);
    palette.setColor(QPalette::PlaceholderText, ui::withOpacity(c.onSurface, 0.6));
    field->setPalette(palette);
    // Null for a composer without a send button.
    if (send) send->setColor(composerAccent());
    frame->update();
  };
  // The signal reports later switches only, so the current theme is applied by hand once.
  apply();
  QObject::connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, frame, apply);
}

}  // namespace

void GenerateWidgetChatInterface::paintEvent(QPaintEvent*) { paintComposerFrame(this, loading_); }
void CopyWithAdditionsChatInterface::paintEvent(QPaintEvent*) { paintComposerFrame(this, loading_); }

GenerateWidgetChatInterface::GenerateWidgetChatInterface(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  // Lane 2, section 0 gives "lane_2_section_0".
  setObjectName(QStringLiteral("lane_%1_section_%2").arg(options_.laneIndex).arg(options_.sectionIndex));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 6, 6, 6);
  column->setSpacing(4);
  // A chip hands back the widget id, and removeAttachment changes the list and refreshes the chips
  // from it; the chips keep no list that needs changing separately.
  chips_ = new WidgetAttachmentChips([this](const QString& id) { removeAttachment(id); }, this);
  column->addWidget(chips_);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  column->addLayout(row);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("aiWidgetPrompt"));
  field_->setPlaceholderText(l10n::uiText(l10n::HomeText::homeDescribeWidget));
  field_->setFrame(false);
  row->addWidget(field_, 1);
  if (options_.showAttachButton) {
    auto* attach = new ui::VadavuvIconButton(ui::LucideIcon::link, 16, true, this);
    attach->setObjectName(QStringLiteral("aiWidgetAttach"));
    attach->setTooltipText(l10n::uiText(l10n::HomeText::homeAttachWidgetContext));
    // The sheet runs its own loop: not inside the button's press.
    QPointer<GenerateWidgetChatInterface> self(this);
    attach->setOnPressed([self] {
      // The zero timer fires from the event loop, after the press has returned. The composer may
      // be gone by then, hence the second check of the pointer.
      QTimer::singleShot(0, self, [self] { if (self) self->pickAttachment(); });
    });
    row->addWidget(attach);
  }
  send_ = new ui::VadavuvIconButton(ui::LucideIcon::sparkles, 16, true, this);
  send_->setObjectName(QStringLiteral("aiWidgetSend"));
  send_->setTooltipText(l10n::uiText(l10n::HomeText::homeCreateWidget));
  row->addWidget(send_);
  followComposerTheme(this, field_, send_);
  // Shared by Return and the send button. The text is copied out before the field is cleared.
  auto go = [this] {
    const QString text = field_->text();
    field_->clear();
    submit(text);
  };
  connect(field_, &QLineEdit::returnPressed, this, go);
  send_->setOnPressed(go);
  // setLoading and submit use the burst without a null check, so it has to exist before a prompt
  // can be sent.
  burst_ = new ui::components::AiSweepBorderBurst(this, 14, QMargins());
}

// Keeps the flag, the burst, the field and the send button in step. The attach button is left
// enabled, which is why pickAttachment checks the flag itself.
void GenerateWidgetChatInterface::setLoading(bool loading) {
  loading_ = loading;
  burst_->setBurstEnabled(loading);
  field_->setEnabled(!loading);
  send_->setEnabledInput(!loading);
}

// The attachment is a snapshot of the widget at this moment. Attaching the same id again returns
// early, so the first snapshot and its place in the list stay.
void GenerateWidgetChatInterface::attach(const VadavuvWidgetSpecV2& spec) {
  for (const auto& a : attachments_) {
    if (a.widgetId == spec.id) return;
  }
  attachments_.push_back({spec.id, spec.title, ui::enumTexts(spec.view()).name(spec.view()), spec.toMap()});
  showAttachments();
}

void GenerateWidgetChatInterface::removeAttachment(const QString& widgetId) {
  std::erase_if(attachments_, [&](const auto& a) { return a.widgetId == widgetId; });
  showAttachments();
}

// Has to follow each change of attachments_. The chips appear or vanish with the list, so the
// parent layout is told to ask for the size again.
void GenerateWidgetChatInterface::showAttachments() {
  chips_->setAttachments(attachments_);
  updateGeometry();
}

void GenerateWidgetChatInterface::pickAttachment() {
  // A running request already carries its own copy of the attachments and clears the list on
  // success, so a widget picked now would be dropped without being used.
  if (loading_) return;
  if (options_.availableWidgets.empty()) {
    ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::HomeText::homeNoWidgetsAvailable),
                                 l10n::uiText(l10n::HomeText::homeAddWidgetsFirst));
    return;
  }
  // A dismissed sheet gives no value and leaves the attachments as they are.
  if (const auto chosen = pickWidgetToAttach(this, options_.availableWidgets, attachments_)) attach(*chosen);
}

void GenerateWidgetChatInterface::submit(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.isEmpty() || loading_ || !options_.assistant) return;
  // Edit mode is entered before getPosition is asked, so the position is the one that holds in
  // edit mode.
  if (options_.onEnterEditMode) options_.onEnterEditMode();
  setLoading(true);
  burst_->trigger();
  // The attachments are copied into the parameters. Without a getPosition callback the position
  // stays empty.
  GenerateWidgetParams params{text, options_.laneIndex, options_.sectionIndex,
                              options_.getPosition ? options_.getPosition() : std::nullopt, attachments_};
  QPointer<GenerateWidgetChatInterface> self(this);
  // Copied out of options_, which dies with the composer: a widget that was generated is still
  // delivered when the composer is gone.
  auto onGenerated = options_.onWidgetGenerated;
  options_.assistant->generateWidgetAsync(params, [self, onGenerated](WidgetAssistant::Answer result) {
    if (result.isSuccess()) {
      if (self) {
        // The composer is unlocked and emptied before the callback runs, because the callback may
        // lead to its destruction; nothing touches self afterwards.
        self->setLoading(false);
        self->attachments_.clear();
        self->showAttachments();
      }
      if (onGenerated) onGenerated(result.value());
      return;
    }
    const QString message = widgetCreationFailureMessage(result.error());
    // Logged whether or not the composer still exists; only the snackbar and the unlocking need
    // it.
    getLogger().warning(QStringLiteral("GenerateWidgetChatInterface: Failed to generate widget - ") + message);
    if (self) {
      ui::showVadavuvErrorSnackbar(self, l10n::uiText(l10n::HomeText::homeGenerateWidgetFailed), message);
      self->setLoading(false);
    }
  });
}

CopyWithAdditionsChatInterface::CopyWithAdditionsChatInterface(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("copyWithAdditionsComposer"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 6, 6);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("copyWithAdditionsPrompt"));
  field_->setPlaceholderText(l10n::uiText(l10n::HomeText::homeDescribeChanges));
  field_->setFrame(false);
  row->addWidget(field_, 1);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, this);
  close->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
  close->setOnPressed([this] {
    // Closing is ignored while a request runs.
    if (!loading_ && options_.onClose) options_.onClose();
  });
  row->addWidget(close);
  followComposerTheme(this, field_, nullptr);
  burst_ = new ui::components::AiSweepBorderBurst(this, 14, QMargins());
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    const QString text = field_->text();
    field_->clear();
    submit(text);
  });
}

void CopyWithAdditionsChatInterface::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The composer opens from the widget's menu, which gives focus back to the widget as it
  // closes: the field takes it after that, so typing and Return go to the composer.
  QPointer<QLineEdit> field(field_);
  QTimer::singleShot(0, this, [field] {
    if (field && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
  });
}

// Locks the composer for the length of the request. Only a failure unlocks it again; on success
// onClose is left to take it away.
void CopyWithAdditionsChatInterface::submit(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.isEmpty() || loading_ || !options_.assistant) return;
  loading_ = true;
  field_->setEnabled(false);
  burst_->setBurstEnabled(true);
  burst_->trigger();
  CopyWidgetParams params{text, options_.widget, options_.laneIndex, options_.sectionIndex,
                          options_.getPosition ? options_.getPosition() : std::nullopt};
  // The whole set is copied, so the callbacks can run after the composer is destroyed, and the
  // copy in the lambda also holds a reference to the assistant.
  auto options = options_;
  QPointer<CopyWithAdditionsChatInterface> self(this);
  options.assistant->copyWidgetWithAdditionsAsync(params, [self, options](WidgetAssistant::Answer result) {
    if (result.isSuccess()) {
      getLogger().info(QStringLiteral("CopyWithAdditionsChatInterface: Widget created successfully - ") + result.value().id);
      // The widget is handed over before the close. Both calls go through the copied options,
      // since closing may destroy the composer.
      if (options.onWidgetCreated) options.onWidgetCreated(result.value());
      if (options.onClose) options.onClose();
      return;
    }
    const QString message = widgetCreationFailureMessage(result.error());
    getLogger().warning(QStringLiteral("CopyWithAdditionsChatInterface: Failed to copy widget - ") + message);
    if (!self) return;
    ui::showVadavuvErrorSnackbar(self, l10n::uiText(l10n::HomeText::homeCopyWidgetFailed), message);
    self->loading_ = false;
    self->field_->setEnabled(true);
    self->burst_->setBurstEnabled(false);
  });
}

}  // namespace vadavuv::home

#include "moc_widget_chat_interfaces.cpp"
