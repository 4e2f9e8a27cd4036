/*
 * Shows a stored value as a painted tile and swaps it in place for a text field with a check
 * button. A stacked layout holds both pages, and toggleEditing() and save() change the current
 * page together with editing_. A press on the tile loads value_ into the field; save() copies the
 * field's text back and reports it to the callback a little later. The tile paints straight from
 * the owner's options, value and hover flag, so code that changes these while the tile is visible
 * must also call update() on it.
 */
#include "vadavuv_ui_library/input/vadavuv_saveable_text_field.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "l10n/texts/common_texts.h"

namespace vadavuv::ui {

// Display mode: label over the value, an edit glyph, and an edit button while hovered.
class VadavuvSaveableTextField::Tile : public QWidget {
 public:
  explicit Tile(VadavuvSaveableTextField* owner) : QWidget(owner), owner_(owner) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const VadavuvThemeData& t = currentTheme();
    p.setPen(QPen(Qt::transparent, 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const bool compact = isMobileSize(this);
    const qreal glyph = compact ? 18 : 1;
    // While hovered, the text gives up the width of the edit button, so a long value is elided
    // before it and the painted glyph moves left with it.
    const int buttonRoom = owner_->hovered_ ? owner_->hoverEditButton_->width() : 0;
    // The right side loses a margin of 2, a gap of 8, the glyph and the button. A compact tile 200
    // wide, not hovered, loses 28 there and 2 on the left, which leaves 170 for the text.
    const QRect content = rect().adjusted(2, 2, -2 - 8 - int(glyph) - buttonRoom, -2);
    const QFont labelFont = t.labelMedium.font();
    const QFont valueFont = t.textField.hint.font();
    const int labelH = QFontMetrics(labelFont).height();
    const int valueH = QFontMetrics(valueFont).height();
    // Centres both lines and the 4 pixels between them as one block. In a tile 54 high, with a
    // label of 16 and a value of 20, this gives 2 + (50 - 16 - 4 - 20) / 2 = 7.
    const int top = content.top() + (content.height() - labelH - 4 - valueH) / 2;
    p.setFont(labelFont);
    p.setPen(t.labelMedium.color);
    p.drawText(QRect(content.left(), top, content.width(), labelH), Qt::AlignLeft,
               owner_->options_.label);
    p.setFont(valueFont);
    p.setPen(t.textField.hint.color);
    const QString shown = QFontMetrics(valueFont).elidedText(owner_->displayedText(),
                                                             Qt::ElideRight, content.width());
    p.drawText(QRect(content.left(), top + labelH + 4, content.width(), valueH), Qt::AlignLeft,
               shown);
    paintLucideIcon(p, QRectF(content.right() + 8, 0, glyph, height()), LucideIcon::pencil,
                    t.iconColor, glyph);
  }

  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    owner_->toggleEditing();
  }

 private:
  // Also the parent widget, which deletes the tile; the pointer carries no ownership.
  VadavuvSaveableTextField* owner_;
};

VadavuvSaveableTextField::VadavuvSaveableTextField(const Options& options,
                                                   std::function<void(const QString&)> onSave,
                                                   QWidget* parent)
    : QWidget(parent), options_(options), onSave_(std::move(onSave)), value_(options.initialValue) {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);

  tile_ = new Tile(this);
  // Hover is read from the tile's Enter and Leave events in eventFilter(). The edit button is a
  // child of the tile, so moving onto it sends the tile no Leave and the button stays visible.
  tile_->installEventFilter(this);
  auto* tileRow = new QHBoxLayout(tile_);
  tileRow->setContentsMargins(2, 2, 2, 2);
  tileRow->addStretch(1);
  hoverEditButton_ = new VadavuvIconButton(LucideIcon::pencil, 18, true, tile_);
  hoverEditButton_->setTooltipText(l10n::uiText(l10n::CommonText::editLabel));
  hoverEditButton_->setOnPressed([this] { toggleEditing(); });
  hoverEditButton_->hide();
  tileRow->addWidget(hoverEditButton_);
  stack_->addWidget(tile_);

  editRow_ = new QWidget(this);
  auto* editLayout = new QHBoxLayout(editRow_);
  editLayout->setContentsMargins(4, 0, 0, 0);
  editLayout->setSpacing(4);
  TextFieldOptions fieldOptions;
  fieldOptions.label = options.label;
  fieldOptions.hint = options.hint;
  fieldOptions.maxLines = 1;
  field_ = new VadavuvDenseTextField(fieldOptions, editRow_);
  connect(field_, &OutlinedTextFieldBase::submitted, this, [this] { save(); });
  saveButton_ = new VadavuvIconButton(LucideIcon::check, 16, false, editRow_);
  saveButton_->setTooltipText(l10n::uiText(l10n::CommonText::saveLabel));
  saveButton_->setColor(currentTheme().colorScheme.primary);
  // The button keeps the colour it was given, so a theme change has to set it again.
  connect(&ThemeController::instance(), &ThemeController::changed, saveButton_,
          [this] { saveButton_->setColor(currentTheme().colorScheme.primary); });
  saveButton_->setOnPressed([this] { save(); });
  editLayout->addWidget(field_, 1);
  editLayout->addWidget(saveButton_);
  stack_->addWidget(editRow_);

  if (options.width) setFixedWidth(int(*options.width));
  tile_->setFixedHeight(int(options.height));
  setSizePolicy(options.width ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The tile chooses its glyph size while painting, so a new window width needs a repaint as well
  // as the new icon size.
  new WindowWidthWatcher(this, [this] {
    hoverEditButton_->setIconSize(isMobileSize(this) ? 10 : 18);
    tile_->update();
  });
}

// The hint stands in for display only; currentValue() still returns the empty string.
QString VadavuvSaveableTextField::displayedText() const {
  return value_.isEmpty() ? options_.hint : value_;
}

// Entering edit mode loads value_ afresh, so text left over from an earlier edit does not return.
// Going back this way neither changes value_ nor calls onSave_.
void VadavuvSaveableTextField::toggleEditing() {
  editing_ = !editing_;
  if (editing_) {
    field_->setText(value_);
    // The page comes first, because an editor on a hidden page cannot hold the keyboard focus.
    stack_->setCurrentWidget(editRow_);
    field_->editor()->focusEditor();
  } else {
    stack_->setCurrentWidget(tile_);
  }
}

// Reached from Enter in the field and from the check button. It does not compare the text with the
// old value, so saving unchanged text is reported too.
void VadavuvSaveableTextField::save() {
  const QString text = field_->text();
  value_ = text;
  editing_ = false;
  stack_->setCurrentWidget(tile_);
  tile_->update();
  // Reported after the next frame, and only while the field still exists.
  QTimer::singleShot(0, this, [this, text] {
    // The text was copied when save() ran, so two quick saves each report their own text.
    if (onSave_) onSave_(text);
  });
}

bool VadavuvSaveableTextField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tile_) {
    if (event->type() == QEvent::Enter) {
      hovered_ = true;
      hoverEditButton_->show();
      tile_->update();
    } else if (event->type() == QEvent::Leave) {
      hovered_ = false;
      hoverEditButton_->hide();
      tile_->update();
    }
  }
  // The base class returns false, so the tile still handles the events that were looked at here.
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_saveable_text_field.cpp"
