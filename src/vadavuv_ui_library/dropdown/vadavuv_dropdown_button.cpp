/*
 * Shows one of a list of labels and reports picks without adopting them. The shown index changes
 * only through the constructor and setCurrentIndex; a pick from the combo box or the phone picker
 * goes through choose(), which tells the owner and leaves the index as it was. Changes to index,
 * enabled state or growth are stored and then applied by refresh(), which also decides between the
 * phone and desktop forms. Painting and mouse handling read the form it chose: on the desktop the
 * combo box paints its own text, on a phone it is hidden and this widget paints the field.
 */
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <algorithm>

#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

namespace vadavuv::ui {
namespace {

// The desktop select: only the chosen text and a chevron, so the field's rounded border drawn
// by the dropdown stays visible around it (the style's own bevel covered it but for its ends).
class DropdownSelectField : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Leaves the right side to the chevron: in a field 100 px wide the text ends at pixel 71 and
    // the chevron's box starts at 73.
    const QRect text = rect().adjusted(8, 0, -28, 0);
    const bool none = currentIndex() < 0;
    // The button text role: the theme's text colour unless an owner on a dark ground says otherwise.
    const QColor ink = palette().color(QPalette::ButtonText);
    p.setFont(font());
    p.setPen(none ? kit::withOpacity(ink, 0.6) : ink);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(none ? placeholderText() : option.currentText, Qt::ElideRight, text.width()));
    p.setPen(ink);
    p.setFont(kit::iconFont(14));
    p.drawText(QRect(rect().right() - 26, 0, 22, height()), Qt::AlignCenter, kit::glyph(kit::kGlyphChevronDown));
  }
};

}  // namespace

VadavuvDropdownButton::VadavuvDropdownButton(QStringList itemLabels, int currentIndex, QString placeholder,
                                             std::optional<QString> label, std::optional<int> width, QWidget* parent)
    : QWidget(parent),
      labels_(std::move(itemLabels)),
      current_(currentIndex),
      placeholder_(std::move(placeholder)),
      label_(std::move(label)),
      width_(width) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  if (label_) {
    caption_ = new QLabel(*label_, this);
    caption_->setTextFormat(Qt::PlainText);
    QFont f = caption_->font();
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    caption_->setFont(f);
    column_->addWidget(caption_);
  }
  select_ = new DropdownSelectField(this);
  select_->setObjectName(QStringLiteral("dropdownSelect"));
  select_->setFrame(false);
  select_->setPlaceholderText(placeholder_);
  // The width hint comes from the minimum of 4 characters, not from the longest item, so long
  // labels do not widen the field: they are elided there, and the list's tooltips give them whole.
  select_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  select_->setMinimumContentsLength(4);
  for (int i = 0; i < labels_.size(); ++i) {
    select_->addItem(labels_[i]);
    select_->setItemData(i, labels_[i], Qt::ToolTipRole);
  }
  // activated comes from the user's picks, not from setCurrentIndex, and also when the same item
  // is picked again, so the owner may be told of an index it already has.
  connect(select_, &QComboBox::activated, this, [this](int index) {
    if (!syncing_) choose(index);
  });
  column_->addWidget(select_);
  if (width_) setFixedWidth(*width_);
  setSizePolicy(width_ ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
  // From here on refresh() runs again and again as a callback, so it must give the same result
  // however often it is called.
  new WindowWidthWatcher(this, [this] { refresh(); });
  kit::followTheme(this, [this] { refresh(); });
  refresh();
}

// Any index is accepted: one outside the list shows the placeholder. Nothing is reported, so an
// owner may call this from its change handler without starting a loop.
void VadavuvDropdownButton::setCurrentIndex(int index) {
  current_ = index;
  refresh();
}

void VadavuvDropdownButton::setGrowsToItems(bool grows) {
  growsToItems_ = grows;
  refresh();
}

void VadavuvDropdownButton::setEnabledInput(bool enabled) {
  enabled_ = enabled;
  refresh();
}

// The border takes no part in the layout, so a repaint is enough.
void VadavuvDropdownButton::setDecoration(QColor border, double width, double radius) {
  customBorder_ = border;
  borderWidth_ = width;
  radius_ = radius;
  update();
}

QColor VadavuvDropdownButton::borderColor() const {
  // A custom border wins over both forms and is not toned down when the dropdown is disabled.
  if (customBorder_) return *customBorder_;
  if (phone_) return kit::withOpacity(kit::outline(this), 0.2);
  return kit::withOpacity(kit::outline(this), enabled_ ? 0.6 : 0.3);
}

QString VadavuvDropdownButton::shownText() const {
  return current_ >= 0 && current_ < labels_.size() ? labels_[current_] : placeholder_;
}

void VadavuvDropdownButton::choose(int index) {
  // Inert when disabled; a change to nothing is ignored.
  if (!enabled_ || index < 0 || index >= labels_.size()) return;
  // The callback must leave this widget alive, since the signal is emitted from it straight
  // afterwards; an owner that rebuilds its page there should delete it later.
  if (onChanged_) onChanged_(index);
  Q_EMIT changed(index);
}

void VadavuvDropdownButton::openPhonePicker() {
  if (!enabled_) return;
  // With nothing chosen yet the first item is marked, but current_ stays -1 until the owner sets
  // it; an empty list marks none.
  const int marked = current_ >= 0 ? current_ : (labels_.isEmpty() ? -1 : 0);
  const int chosen = VadavuvDialog::showLabelPickerIndex(this, labels_, marked, label_);
  // A negative result means that nothing was picked, and the owner is not told.
  if (chosen >= 0) choose(chosen);
}

void VadavuvDropdownButton::refresh() {
  // Comes first, as the margins, width, height and cursor below all depend on the form.
  phone_ = isMobileSize(this);
  syncing_ = true;
  select_->setCurrentIndex(current_ >= 0 && current_ < labels_.size() ? current_ : -1);
  syncing_ = false;
  select_->setEnabled(enabled_);
  select_->setVisible(!phone_);
  // Set before the caption's height is read, because its margins count in the size hint.
  if (caption_) caption_->setContentsMargins(phone_ ? 8 : 4, 0, 0, phone_ ? 8 : 4);
  const int captionHeight = caption_ ? caption_->sizeHint().height() : 0;
  if (width_) {
    // The phone's field paints its items at 14 px between 12 px on the left and the chevron's
    // 36 px: a fixed width too small for the longest one (a Finnish "Vasen" in 80) grows to it.
    int wanted = *width_;
    if (phone_ && growsToItems_) {
      QFont f = font();
      f.setPixelSize(14);
      const QFontMetrics metrics(f);
      // An item 40 px wide needs 12 + 40 + 1 + 36 = 89, so a width of 80 grows to 89; one of 30 px
      // needs 79 and leaves it at 80. Starting from width_ each time lets the field shrink back on
      // the desktop.
      for (const QString& item : labels_) wanted = std::max(wanted, 12 + metrics.horizontalAdvance(item) + 1 + 36);
    }
    // Setting a fixed width makes the surrounding layout run again, so it is done only when the
    // value differs.
    if (minimumWidth() != wanted || maximumWidth() != wanted) setFixedWidth(wanted);
  }
  if (phone_) {
    setMinimumHeight(captionHeight + 44);
    // With the combo box hidden, the bottom margin keeps 44 px free under the caption for the
    // field painted by hand.
    column_->setContentsMargins(0, 0, 0, 44);
  } else {
    setMinimumHeight(0);
    // One pixel around the combo box, where paintEvent() draws the border.
    column_->setContentsMargins(1, 1, 1, 1);
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  if (!enabled_) {
    if (!effect) {
      // Dims caption and field together. An effect already there is reused, so repeated refreshes
      // do not replace it.
      effect = new QGraphicsOpacityEffect(this);
      setGraphicsEffect(effect);
    }
    effect->setOpacity(0.5);
  } else if (effect) {
    // The widget owns its effect, and setting null deletes it.
    setGraphicsEffect(nullptr);
  }
  setCursor(phone_ && enabled_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

QRect VadavuvDropdownButton::fieldRect() const {
  // QRect's bottom() is the last row inside, hence the + 1: a caption 30 px high ends at row 29
  // and the field starts at 30.
  const int top = caption_ ? caption_->geometry().bottom() + 1 : 0;
  return QRect(0, top, width(), height() - top);
}

void VadavuvDropdownButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = phone_ ? QRectF(fieldRect()) : QRectF(select_->geometry()).adjusted(-1, -1, 1, 1);
  const QColor border = borderColor();
  if (border.alpha() > 0 && borderWidth_ > 0) {
    p.setPen(QPen(border, borderWidth_));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }
  // On the desktop the combo box, a child on top of this widget, draws text and chevron itself.
  if (!phone_) return;
  QFont f = font();
  f.setPixelSize(14);
  p.setFont(f);
  const bool none = current_ < 0 || current_ >= labels_.size();
  p.setPen(none ? kit::withOpacity(kit::onSurface(this), 0.6) : kit::onSurface(this));
  // The 12 and 36 px here are the ones refresh() adds when it grows the width; change them in both
  // places.
  const QRect text = fieldRect().adjusted(12, 8, -36, -8);
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(shownText(), Qt::ElideRight, text.width()));
  p.setPen(kit::onSurface(this));
  p.setFont(kit::iconFont(16));
  p.drawText(QRect(fieldRect().right() - 32, fieldRect().top(), 24, fieldRect().height()), Qt::AlignCenter,
             kit::glyph(kit::kGlyphChevronDown));
}

void VadavuvDropdownButton::mouseReleaseEvent(QMouseEvent* event) {
  // The caption is outside the field, so a tap on it does not open the picker.
  if (phone_ && enabled_ && event->button() == Qt::LeftButton && fieldRect().contains(event->position().toPoint())) {
    openPhonePicker();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_dropdown_button.cpp"
