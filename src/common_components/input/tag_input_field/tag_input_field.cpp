/*
 * A plus button that unfolds into a small text field for a tag name, with a floating list of
 * suggestions below it. The flag expanded_ decides which parts show, while one animation running
 * from 0 to 1 drives the field's width and opacity through relayout. Typing asks source_ for
 * suggestions and opens or closes the panel; Enter, the save button or a chosen suggestion ends in
 * handleSubmit, which reports the text and collapses the field. Three single-shot timers put off
 * focusing, submitting and collapsing until the current event is over.
 */
#include "common_components/input/tag_input_field/tag_input_field.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <utility>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/tag_texts.h"

namespace vadavuv::ui::components {
namespace {

// A squared tag chip (colour tint, name) that reports a tap.
class SuggestionChip : public QWidget {
 public:
  SuggestionChip(TagSuggestion tag, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), tag_(std::move(tag)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("tagSuggestion"));
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(static_cast<int>(12 * 0.9));
    f.setWeight(QFont::Medium);
    setFont(f);
    // 24 * 0.9 is cut to 21, plus 8 makes 29; paintEvent takes the 8 off again as 4 above and 4
    // below the chip.
    setFixedHeight(static_cast<int>(24 * 0.9) + 8);
  }
  QString name() const { return tag_.displayName(); }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The callback hides the panel this chip belongs to, so nothing follows it here.
    if (e->button() == Qt::LeftButton) onTap_();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(kit::withOpacity(kit::onSurface(this), 0.06));
      p.drawRoundedRect(rect(), 4, 4);
    }
    const QFontMetrics fm(font());
    const QRectF chip(8, 4, fm.horizontalAdvance(name()) + 16, height() - 8);
    // Tags without a colour of their own use the theme's primary colour.
    const QColor c = tag_.color.isValid() ? tag_.color : kit::primary(this);
    p.setPen(QPen(c, 1));
    p.setBrush(kit::withOpacity(c, 0.18));
    p.drawRoundedRect(chip, 4, 4);
    p.setPen(kit::onSurface(this));
    p.drawText(chip, Qt::AlignCenter, name());
  }

 private:
  TagSuggestion tag_;
  std::function<void()> onTap_;
};

// The floating panel's sheet: surface fill, faint outline, radius 8.
class SuggestionPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, 0), 8, 8);  // elevation 4
    p.setPen(QPen(kit::withOpacity(kit::outline(this), 0.2), 1));
    p.setBrush(kit::surface(this));
    // Ends 3.5 above the bottom edge so that the darker shape drawn first shows below it as a
    // shadow. The half pixels centre the one-pixel outline on whole pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -3.5), 8, 8);
  }
};

}  // namespace

TagInputField::TagInputField(std::function<void(const QString&)> onSubmit, int expandedWidth,
                             std::optional<LucideIcon> icon, QWidget* parent)
    : QWidget(parent),
      onSubmit_(std::move(onSubmit)),
      expandedWidth_(expandedWidth),
      icon_(icon.value_or(LucideIcon::plus)),
      animation_(new QVariantAnimation(this)),
      focusTimer_(new QTimer(this)),
      submitTimer_(new QTimer(this)),
      collapseTimer_(new QTimer(this)),
      edit_(new QLineEdit(this)),
      add_(new VadavuvIconButton(icon_, 16, true, this)),
      save_(new VadavuvIconButton(LucideIcon::check, 16, true, this)),
      cancel_(new VadavuvIconButton(LucideIcon::x, 16, true, this)) {
  // The value is a plain fraction from 0 to 1, so relayout can use it both as a factor for the
  // width and as an opacity.
  animation_->setDuration(200);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { relayout(); });
  for (auto [timer, ms] : {std::pair{focusTimer_, 100}, std::pair{submitTimer_, 50}, std::pair{collapseTimer_, 100}}) {
    timer->setSingleShot(true);
    timer->setInterval(ms);
  }
  connect(focusTimer_, &QTimer::timeout, this, [this] {
    if (expanded_) edit_->setFocus(Qt::OtherFocusReason);
  });
  connect(submitTimer_, &QTimer::timeout, this, &TagInputField::handleSubmit);
  // Checks again when the time is up: the focus may have come back or a panel may have opened
  // within the 100 ms, and then the field stays.
  connect(collapseTimer_, &QTimer::timeout, this, [this] {
    if (!edit_->hasFocus() && !panel_) collapse();
  });

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(edit_);
  row->addSpacing(4);
  row->addWidget(save_);
  row->addSpacing(2);
  row->addWidget(cancel_);
  row->addWidget(add_);

  edit_->setPlaceholderText(l10n::uiText(l10n::ExplorerText::explorerTagName));
  edit_->setFrame(false);
  edit_->setTextMargins(8, 0, 8, 0);
  QFont f = edit_->font();
  f.setPixelSize(12);
  edit_->setFont(f);
  // Focus changes of the line edit reach this class only through eventFilter.
  edit_->installEventFilter(this);
  add_->setTooltipText(l10n::uiText(l10n::TagText::tagFieldAdd));
  save_->setTooltipText(l10n::uiText(l10n::TagText::tagFieldSave));
  cancel_->setTooltipText(l10n::uiText(l10n::CommonText::cancelLabel));
  connect(add_, &QAbstractButton::clicked, this, &TagInputField::expand);
  connect(save_, &QAbstractButton::clicked, this, &TagInputField::handleSubmit);
  connect(cancel_, &QAbstractButton::clicked, this, &TagInputField::collapse);
  connect(edit_, &QLineEdit::returnPressed, this, &TagInputField::handleSubmit);
  connect(edit_, &QLineEdit::textChanged, this, &TagInputField::onTextChanged);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  relayout();
}

// The panel is a child of the window, not of this field, so it would outlive the field if it were
// not removed here.
TagInputField::~TagInputField() { removeOverlay(); }

// The width left for the text after both buttons and the gaps: on desktop 4 + 26 + 2 + 26 = 58 are
// reserved, so a limit of 200 leaves 142; on phones 82 are reserved and 118 remain. None means no
// limit, and a limit that is too small gives 0.
std::optional<int> TagInputField::availableWidth(std::optional<int> parentMaxWidth, bool phone) {
  if (!parentMaxWidth) return std::nullopt;
  const int button = phone ? 38 : 26;
  const int reserved = 4 + button + 2 + button;
  return std::max(0, *parentMaxWidth - reserved);
}

// Runs at every animation step and whenever expanded_ changes. Halfway through, a field of width
// 200 is 100 wide, unless the available width is smaller.
void TagInputField::relayout() {
  const double v = animation_->currentValue().isValid() ? animation_->currentValue().toDouble() : 0.0;
  const QWidget* parent = parentWidget();
  std::optional<int> limit;
  // QWIDGETSIZE_MAX is Qt's default maximum and means that the parent sets no limit.
  if (parent && parent->maximumWidth() < QWIDGETSIZE_MAX) limit = parent->maximumWidth();
  const auto available = availableWidth(limit, isMobileSize(this));
  int w = static_cast<int>(v * expandedWidth_);
  if (available) w = std::min(w, *available);
  edit_->setFixedWidth(std::max(0, w));
  for (QWidget* part : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(save_), static_cast<QWidget*>(cancel_)}) {
    part->setVisible(expanded_);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(part->graphicsEffect());
    // The effect is created on the first pass and reused later; the widget owns it once it is set.
    if (!effect) {
      effect = new QGraphicsOpacityEffect(part);
      part->setGraphicsEffect(effect);
    }
    effect->setOpacity(v);
  }
  add_->setVisible(!expanded_);
}

void TagInputField::expand() {
  if (expanded_) return;
  expanded_ = true;
  // The direction comes before start because a stopped animation picks its starting end by it. One
  // that is still running turns round from its present value.
  animation_->setDirection(QAbstractAnimation::Forward);
  animation_->start();
  relayout();
  focusTimer_->start();
}

void TagInputField::collapse() {
  if (!expanded_) return;
  animation_->setDirection(QAbstractAnimation::Backward);
  animation_->start();
  // Must be false before the clear below: clearing emits textChanged, and onTextChanged would
  // otherwise ask for suggestions again.
  expanded_ = false;
  edit_->clear();
  hideSuggestions();
  relayout();
}

// Ignores changes while collapsed. An empty text closes the panel even if source_ returns
// suggestions for it; without a source there are none.
void TagInputField::onTextChanged(const QString& text) {
  if (!expanded_) return;
  suggestions_ = source_ ? source_(text) : std::vector<TagSuggestion>{};
  if (!suggestions_.empty() && !text.isEmpty()) {
    showSuggestionsOverlay();
  } else {
    hideSuggestions();
  }
}

// Builds a new panel for each change of text instead of updating the old one. It is a child of the
// window so that it can reach beyond the field and lie above its neighbours.
void TagInputField::showSuggestionsOverlay() {
  removeOverlay();
  QWidget* overlay = window();
  auto* panel = new SuggestionPanel(overlay);
  panel->setObjectName(QStringLiteral("tagSuggestionPanel"));
  auto* scroll = new QScrollArea(panel);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* inner = new QWidget(scroll);
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(0);
  for (const auto& s : suggestions_) {
    // The name is copied into the callback because suggestions_ may have been replaced by the time
    // the chip is tapped.
    const QString name = s.displayName();
    column->addWidget(new SuggestionChip(s, [this, name] { selectSuggestion(name); }, inner));
  }
  scroll->setWidget(inner);
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(1, 1, 1, 4);
  outer->addWidget(scroll);
  // Three chips need 3 * 29 + 16 = 103, which makes the panel 110 high. The content part stops at
  // 200 and scrolls beyond that; the 5 added are the layout's top and bottom margins.
  const int height = std::min(200, inner->sizeHint().height() + 2) + 5;
  const QPoint at = edit_->mapTo(overlay, QPoint(0, 35));
  panel->setGeometry(at.x(), at.y(), 300, height);
  panel->show();
  panel->raise();
  panel_ = panel;
}

void TagInputField::hideSuggestions() { removeOverlay(); }

void TagInputField::removeOverlay() {
  if (panel_) {
    panel_->hide();
    // Deleted later, not at once, because the call may come from a chip of this panel that is
    // still handling its mouse event.
    panel_->deleteLater();
  }
  // Also tells eventFilter and the collapse timer that no panel is holding the field open.
  panel_ = nullptr;
}

void TagInputField::selectSuggestion(const QString& name) {
  edit_->setText(name);
  // Has to follow setText, which runs onTextChanged and can open a new panel for the chosen name.
  hideSuggestions();
  // Submits after 50 ms, once the chip's mouse event is finished.
  submitTimer_->start();
}

// Receives Enter, the save button and the submit timer alike. The callback gets the trimmed text,
// and blanks alone submit nothing.
void TagInputField::handleSubmit() {
  const QString text = edit_->text().trimmed();
  if (text.isEmpty()) return;  // stays open
  if (onSubmit_) onSubmit_(text);
  edit_->clear();
  collapse();
}

// Only starts the timer and passes the event on, so the line edit still handles its own loss of
// focus.
bool TagInputField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusOut && expanded_ && !panel_) {
    // A click on a suggestion takes the focus too; the panel keeps the field open then.
    collapseTimer_->start();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::ui::components

#include "moc_tag_input_field.cpp"
