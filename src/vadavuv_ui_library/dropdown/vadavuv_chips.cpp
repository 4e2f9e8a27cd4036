/*
 * Paints two kinds of chip and passes their clicks on to callbacks the owner sets. The chip with a
 * dropdown is put together once, in its constructor: whether it has a dropdown depends on the
 * checked state given there, and a later toggle only reaches the callback. The text filter chip
 * paints itself from its selected flag and an animated scale; a click reports the opposite state,
 * and the look changes when the owner calls setSelected. Sizes are fixed pixels, with text
 * measured in the same font that paints it.
 */
#include "vadavuv_ui_library/dropdown/vadavuv_chips.h"

#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/kit_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace vadavuv::ui {
namespace {

// Sized in pixels, so the text keeps its proportion to the fixed pixel margins whatever the
// screen's DPI; where the family is not installed, Qt substitutes another.
QFont monoFont(int size, int weight) {
  QFont f(QStringLiteral("JetBrains Mono"));
  f.setPixelSize(size);
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

}  // namespace

VadavuvChipWithDropdown::VadavuvChipWithDropdown(const QString& label, bool isChecked, const QStringList& itemLabels,
                                                 int currentIndex, const QString& placeholder, int dropdownWidth,
                                                 QWidget* parent)
    : QWidget(parent), checkbox_(new VadavuvCheckbox(isChecked, QString(), this)) {
  auto* row = new QHBoxLayout(this);
  // Checked, the dropdown runs on to the 2 px spacer and brings its own room around the chevron;
  // unchecked, the label needs 8 px more before the border.
  row->setContentsMargins(8, 0, isChecked ? 0 : 8, 0);
  row->setSpacing(0);
  auto* boxWrap = new QWidget(this);
  auto* boxLayout = new QVBoxLayout(boxWrap);
  boxLayout->setContentsMargins(0, 8, 0, 9);
  checkbox_->setParent(boxWrap);
  boxLayout->addWidget(checkbox_);
  row->addWidget(boxWrap);
  // Neither adds nor removes the dropdown: to show the other form, the owner builds a new chip
  // with the new state.
  checkbox_->setOnChanged([this](bool v) {
    if (onCheckedChanged_) onCheckedChanged_(v);
  });
  row->addSpacing(4);
  label_ = new QLabel(label, this);
  label_->setObjectName(QStringLiteral("chipLabel"));
  label_->setFont(monoFont(10, 400));
  row->addWidget(label_);
  if (isChecked) {
    row->addSpacing(4);
    dropdown_ = new VadavuvDropdownButton(itemLabels, currentIndex, placeholder, std::nullopt, dropdownWidth, this);
    // The dropdown's own border is hidden, so that the chip's outline is the one frame around the
    // whole row.
    dropdown_->setDecoration(Qt::transparent, 0, 8);
    dropdown_->setGrowsToItems(true);
    row->addWidget(dropdown_);
  }
  row->addSpacing(2);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  kit::followTheme(this);
}

// An unchecked chip has no dropdown, and the action is then dropped rather than kept for later.
void VadavuvChipWithDropdown::setOnChanged(std::function<void(int)> action) {
  if (dropdown_) dropdown_->setOnChanged(std::move(action));
}

void VadavuvChipWithDropdown::setLabelFont(const QFont& font) { label_->setFont(font); }


void VadavuvChipWithDropdown::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kit::withOpacity(kit::onSurface(this), 0.2), 1));
  p.setBrush(Qt::NoBrush);
  // Half a pixel inwards, the 1 px pen covers whole pixels and is not cut off at the widget's
  // edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

VadavuvTextFilterChip::VadavuvTextFilterChip(const QString& label, bool selected, QWidget* parent)
    : QWidget(parent), label_(label), selected_(selected), animation_(new QVariantAnimation(this)) {
  animation_->setDuration(200);
  animation_->setStartValue(1.0);
  animation_->setEndValue(1.1);
  animation_->setEasingCurve(QEasingCurve::OutElastic);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  // Selected from the start: at the end at once, no animation.
  if (selected_) animation_->setCurrentTime(animation_->duration());
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  kit::followTheme(this);
}

void VadavuvTextFilterChip::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  // Turning the direction also works in mid-run: the animation goes back from where it is, and
  // start() leaves a running one alone.
  animation_->setDirection(selected ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  animation_->start();
  update();
}

double VadavuvTextFilterChip::scale() const {
  // Deselected, the chip is drawn at 1.0 at once; the animation running backwards does not show.
  return selected_ ? animation_->currentValue().toDouble() : 1.0;
}

QColor VadavuvTextFilterChip::textColor() const {
  const bool dark = kit::isDark(this);
  // Black on a dark theme when selected or on a light one when not; backgroundColor() gives the
  // opposite colour in all four cases, so change the two together.
  return (dark == selected_) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor VadavuvTextFilterChip::backgroundColor() const {
  const bool dark = kit::isDark(this);
  return ((dark && selected_) || (!dark && !selected_)) ? QColor(Qt::white) : QColor(Qt::black);
}

QSize VadavuvTextFilterChip::sizeHint() const {
  const QFontMetrics fm(monoFont(10, 700));
  // Measured in bold at full growth, so selecting does not change the layout: a 60 px label gives
  // (60 + 24) * 1.1 = 92.4, cut to 92, plus 4 = 96. In height the grown chip takes 28 * 1.1 = 30.8
  // of 36, leaving 2.6 px below it for the shadow's 2 px offset.
  return {static_cast<int>((fm.horizontalAdvance(label_) + 24) * 1.1) + 4, 36};
}

void VadavuvTextFilterChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFont font = monoFont(10, selected_ ? 700 : 400);
  const QFontMetrics fm(font);
  const double s = scale();
  const QSizeF chip((fm.horizontalAdvance(label_) + 24) * s, 28 * s);
  const QRectF r(QPointF((width() - chip.width()) / 2, (height() - chip.height()) / 2), chip);
  if (selected_) {
    // Elevation 4: a soft shadow below the chip.
    const QColor shadow = kit::isDark(this) ? QColor(255, 255, 255, 77) : QColor(0, 0, 0, 77);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(r.translated(0, 2), 8, 8);
  }
  p.setPen(QPen(kit::withOpacity(kit::onSurface(this), 0.2), 1));
  p.setBrush(backgroundColor());
  p.drawRoundedRect(r, 8, 8);
  QFont scaled = font;
  // A font's pixel size must be a whole number above zero: 10 * 1.1 gives 11, and steps between
  // are cut down.
  scaled.setPixelSize(std::max(1, static_cast<int>(10 * s)));
  p.setFont(scaled);
  p.setPen(textColor());
  p.drawText(r, Qt::AlignCenter, label_);
}

void VadavuvTextFilterChip::mouseReleaseEvent(QMouseEvent* event) {
  // The release must fall inside the chip, so dragging off it before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onSelected_) {
    onSelected_(!selected_);
  }
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_chips.cpp"
