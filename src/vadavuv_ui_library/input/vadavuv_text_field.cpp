/*
 * Builds an outlined text field from a FieldEditor and a surrounding widget that paints the
 * border, the floating label and the error line. The base constructor creates and wires the
 * editor; each concrete class then ends its setup with finishSetup(). From there on, theme, window
 * width, label and error changes go through applyMetrics(), which sets fonts, margins and height
 * again. Painting and margins both derive from the label font and the error line height, so a
 * change to one side must be made on the other to keep the editor inside its outline.
 */
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "vadavuv_ui_library/input/outside_tap_unfocus.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::ui {
namespace {

constexpr qreal kRadius = 8;
// Pixels added below the outline while there is an error text. Outline, bottom margin and fixed
// height take them through errorLineHeight(); paintEvent() draws the text in the same strip.
constexpr int kErrorExtra = 20;

}  // namespace

OutlinedTextFieldBase::OutlinedTextFieldBase(const TextFieldOptions& options, QWidget* parent)
    : QWidget(parent), options_(options) {
  setAttribute(Qt::WA_TranslucentBackground);
  FieldEditor::Config config;
  config.obscure = options.obscure;
  config.keyboard = options.keyboardType;
  config.filters = options.inputFilters;
  // An obscured field is held to one line, whatever line counts the options ask for.
  if (options.obscure) {
    config.minLines = 1;
    config.maxLines = 1;
  } else {
    config.maxLines = options.maxLines;
    config.minLines = options.minLines;
  }
  editor_ = new FieldEditor(config, this);
  auto* layout = new QVBoxLayout(this);
  // The editor stays at the top, and the stretch below it takes up spare height.
  layout->addWidget(editor_, 0, Qt::AlignTop);
  layout->addStretch(1);
  // Focus given to the outer widget goes on to the editor.
  setFocusProxy(editor_);
  connect(editor_, &FieldEditor::textChanged, this, &OutlinedTextFieldBase::textChanged);
  connect(editor_, &FieldEditor::submitted, this, &OutlinedTextFieldBase::submitted);
  // Border width and colours depend on a focus that the editor holds, so this widget has to be
  // told to repaint.
  connect(editor_, &FieldEditor::focusChanged, this, [this] { update(); });
}

// Kept out of the base constructor because applyMetrics() is pure virtual there and the derived
// part does not exist yet. A new subclass must call this from its own constructor, or its fonts
// and margins stay unset.
void OutlinedTextFieldBase::finishSetup() {
  editor_->setPlaceholderText(options_.hint);
  // The label is painted on the outline; screen readers (and journeys) find the field by it.
  setAccessibleName(options_.label);
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          [this] { applyMetrics(); });
  new WindowWidthWatcher(this, [this] { applyMetrics(); });
  applyMetrics();
  if (options_.autofocus) editor_->focusEditor();
}

QString OutlinedTextFieldBase::text() const { return editor_->text(); }
void OutlinedTextFieldBase::setText(const QString& text) { editor_->setText(text); }

void OutlinedTextFieldBase::setLabel(const QString& label) {
  options_.label = label;
  setAccessibleName(label);
  // A label that appears or disappears changes the top margin and the outline, so a repaint alone
  // is not enough.
  applyMetrics();
}

void OutlinedTextFieldBase::setHint(const QString& hint) {
  options_.hint = hint;
  editor_->setPlaceholderText(hint);
}

void OutlinedTextFieldBase::setErrorText(const QString& errorText) {
  options_.errorText = errorText;
  // The error line needs room below the outline, so margins and any fixed height are worked out
  // again, not just the colours.
  applyMetrics();
}

bool OutlinedTextFieldBase::isCompact() const { return isMobileSize(this); }
bool OutlinedTextFieldBase::hasEditorFocus() const { return editor_->editorHasFocus(); }

QColor OutlinedTextFieldBase::enabledBorderColor() const {
  return hasError() ? getRed() : currentTheme().colorScheme.onSurface;
}

QColor OutlinedTextFieldBase::focusedBorderColor() const {
  return hasError() ? getRed() : currentTheme().colorScheme.primary;
}

QColor OutlinedTextFieldBase::currentBorderColor() const {
  // A disabled field shows its faded base colour even when it has an error.
  if (!isEnabled()) return withOpacity(baseBorderColor(), 0.38);
  return hasEditorFocus() ? focusedBorderColor() : enabledBorderColor();
}

QFont OutlinedTextFieldBase::labelFont() const {
  return currentTheme().labelLarge.withSize(isCompact() ? 16 : 12).font();
}

QColor OutlinedTextFieldBase::labelColor() const {
  return currentTheme().isDark() ? QColor::fromRgba(0xFFBDBDBDu) : QColor::fromRgba(0xFF757575u);
}

int OutlinedTextFieldBase::errorLineHeight() const {
  return hasError() ? kErrorExtra : 0;
}

QRectF OutlinedTextFieldBase::outlineRect() const {
  // The outline starts half a label height down, so the label, drawn from y = 0, sits across its
  // top edge. With a label font 15 high, top is 8; a field 60 high then has an outline of 51, or
  // 31 with an error line.
  const qreal top = options_.label.isEmpty() ? 1 : std::ceil(QFontMetricsF(labelFont()).height() / 2);
  return QRectF(1, top, width() - 2, height() - top - 1 - errorLineHeight());
}

void OutlinedTextFieldBase::applyPadding(const Padding& padding) {
  // Uses the same half label height as outlineRect(). A vertical padding of 12, a label font 15
  // high and an error give a top margin of 12 + 8 = 20 and a bottom margin of 12 + 20 = 32.
  const int labelSpace = options_.label.isEmpty() ? 0 : int(std::ceil(QFontMetricsF(labelFont()).height() / 2));
  layout()->setContentsMargins(padding.horizontal, padding.vertical + labelSpace, padding.horizontal,
                               padding.vertical + errorLineHeight());
}

void OutlinedTextFieldBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF outline = outlineRect();
  const bool focused = hasEditorFocus();
  const qreal width = focused ? 2 : 1;
  // Half the pen width is taken off each side, so the stroke stays inside the outline and the
  // thicker focused border grows inwards.
  const QRectF r = outline.adjusted(width / 2, width / 2, -width / 2, -width / 2);

  QFont font = labelFont();
  const QFontMetricsF fm(font);
  // The extra 8 pixels leave 4 on each side of the text. A label 40 wide gets a notch from 8 to
  // 56, measured from the left of the border, and its text runs from 12 to 52.
  const qreal labelWidth = options_.label.isEmpty() ? 0 : fm.horizontalAdvance(options_.label) + 8;
  p.save();
  if (labelWidth > 0) {
    // Leave a notch in the outline for the floating label.
    QRegion clip(rect());
    clip -= QRegion(QRect(int(r.left() + 8), 0, int(std::ceil(labelWidth)), int(r.top() + width + 1)));
    p.setClipRegion(clip);
  }
  p.setPen(QPen(currentBorderColor(), width));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r, kRadius, kRadius);
  // Drops the clip; otherwise the label would be cut away in the very notch made for it.
  p.restore();

  if (labelWidth > 0) {
    p.setFont(font);
    p.setPen(hasError() ? getRed() : (focused ? focusedBorderColor() : labelColor()));
    p.drawText(QRectF(r.left() + 12, 0, labelWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop,
               options_.label);
  }
  if (hasError()) {
    p.setFont(currentTheme().textField.helper.font());
    p.setPen(getRed());
    p.drawText(QRectF(12, height() - kErrorExtra + 3, this->width() - 24, kErrorExtra - 3),
               Qt::AlignLeft | Qt::AlignTop, options_.errorText);
  }
}

// Presses that land on the border, label or padding reach this widget instead of the editor, and
// still put the focus in the editor.
void OutlinedTextFieldBase::mousePressEvent(QMouseEvent* event) {
  editor_->focusEditor();
  event->accept();
}

// VadavuvTextField

VadavuvTextField::VadavuvTextField(const TextFieldOptions& options, QWidget* parent)
    : OutlinedTextFieldBase(options, parent) {
  setEnabled(options.enabled);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setUnfocusOnOutsideTap(this, true);
  finishSetup();
}

QColor VadavuvTextField::baseBorderColor() const { return currentTheme().colorScheme.primary; }

void VadavuvTextField::applyMetrics() {
  const bool compact = isCompact();
  const VadavuvThemeData& t = currentTheme();
  editor_->setEditorFont(t.labelLarge.withSize(compact ? 14 : 12).withWeight(400).font());
  const QColor hintColor = labelColor();
  editor_->setTextColor(t.colorScheme.onSurface, hintColor);
  applyPadding({12, compact ? 20 : 12});
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  // Tells the parent layout that font and margins may have changed the preferred size.
  updateGeometry();
  update();
}

// VadavuvDenseTextField

VadavuvDenseTextField::VadavuvDenseTextField(const TextFieldOptions& options, QWidget* parent)
    : OutlinedTextFieldBase(options, parent) {
  // Dense fields are always enabled.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setUnfocusOnOutsideTap(this, !(options.minLines && *options.minLines >= 2));
  finishSetup();
  // Once only: an owner may narrow the field afterwards (a side bar), and a theme or window
  // change must not widen it again.
  if (options_.width && fixedHeightInForce()) setFixedWidth(int(std::lround(*options_.width)));
}

QColor VadavuvDenseTextField::baseBorderColor() const {
  return currentTheme().colorScheme.onSurface;
}

// Only minLines counts here; a field given just maxLines is not treated as multi-line.
bool VadavuvDenseTextField::isMultiLine() const {
  return options_.minLines && *options_.minLines > 1;
}

// A field is boxed when it has a width and no minLines, or when minLines is exactly 1. Without a
// height option that gives 36, or 46 when compact, and an error adds 20: 36 becomes 56. A width
// combined with minLines of 3 is not boxed, so the constructor does not apply the width either.
std::optional<int> VadavuvDenseTextField::fixedHeightInForce() const {
  const bool boxed = (options_.width && !options_.minLines) ||
                     (options_.minLines && *options_.minLines == 1);
  if (!boxed) return std::nullopt;
  const int base = options_.height ? int(std::lround(*options_.height)) : (isCompact() ? 46 : 36);
  return base + errorLineHeight();
}

void VadavuvDenseTextField::applyMetrics() {
  const bool compact = isCompact();
  const VadavuvThemeData& t = currentTheme();
  editor_->setEditorFont(t.labelLarge.withSize(compact ? 16 : 12).withWeight(400).font());
  // A hint in the colour of typed text reads as a stored value (an empty threshold showing
  // "165"): it takes the label's grey, as the standard field's does.
  editor_->setTextColor(t.colorScheme.onSurface, labelColor());
  const bool multi = isMultiLine();
  int vertical = compact ? (multi ? 16 : 12) : (multi ? 12 : 8);
  if (const auto fixed = fixedHeightInForce()) {
    // Keep the editor inside the fixed box.
    const int room = *fixed - errorLineHeight() - editor_->sizeHint().height();
    vertical = std::clamp(room / 2, 0, vertical);
    applyPadding({12, vertical});
    setFixedHeight(*fixed);
  } else {
    applyPadding({12, vertical});
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  }
  updateGeometry();
  update();
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_text_field.cpp"
