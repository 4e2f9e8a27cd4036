/*
 * A labelled one-line date input that draws its own underline to show focus and error. The inner
 * `QLineEdit` takes the typing and its signals are passed on; this widget paints the line, so a
 * focus change in the editor has to trigger a repaint here. The text is only filtered by
 * character, and reading it as a date is left to the user of the field.
 */
#include "vadavuv_ui_library/time_range_picker/vadavuv_date_text_field.h"

#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/dialog/kit_style.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vadavuv::ui {

VadavuvDateTextField::VadavuvDateTextField(const QString& labelText, QWidget* parent)
    : QWidget(parent), label_(new QLabel(labelText, this)), edit_(new QLineEdit(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 2, 12, 4);
  column->setSpacing(0);
  column->addWidget(label_);
  column->addWidget(edit_);
  edit_->setFrame(false);
  edit_->setMaxLength(20);
  // The pattern also accepts empty and partial text. That matters because `QLineEdit` sends
  // `returnPressed` only for input its validator accepts, so Return still submits an unfinished
  // date.
  edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/\\-.\\s]{0,20}")), edit_));
  edit_->setInputMethodHints(Qt::ImhDate | Qt::ImhTime);
  edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
  edit_->setStyleSheet(QStringLiteral("background: transparent;"));
  edit_->installEventFilter(this);
  // `textEdited` fires for user input only, so `setText` does not raise `edited`.
  connect(edit_, &QLineEdit::textEdited, this, &VadavuvDateTextField::edited);
  connect(edit_, &QLineEdit::returnPressed, this, &VadavuvDateTextField::submitted);
  // Applies the fonts, colours and height, and replaces the column margins set above.
  setCompact(false);
}

QString VadavuvDateTextField::text() const { return edit_->text(); }
void VadavuvDateTextField::setText(const QString& text) { edit_->setText(text); }

void VadavuvDateTextField::setError(bool error) {
  error_ = error;
  update();
}

// The height is fixed at 62 pixels when compact and 48 otherwise, so a change of font size or
// margins has to fit within these.
void VadavuvDateTextField::setCompact(bool compact) {
  QFont labelFont = label_->font();
  labelFont.setPixelSize(compact ? 14 : 12);
  label_->setFont(labelFont);
  QFont f = edit_->font();
  f.setPixelSize(compact ? 16 : 13);
  f.setWeight(QFont::Normal);
  edit_->setFont(f);
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::PlaceholderText, kit::withOpacity(kit::onSurface(this), 0.4));
  pal.setColor(QPalette::Text, kit::onSurface(this));
  edit_->setPalette(pal);
  QPalette lp = label_->palette();
  lp.setColor(QPalette::WindowText, kit::withOpacity(kit::onSurface(this), 0.7));
  label_->setPalette(lp);
  edit_->setPlaceholderText(l10n::uiText(l10n::CommonText::dateFieldHint));
  layout()->setContentsMargins(12, compact ? 6 : 2, 12, compact ? 6 : 2);
  setFixedHeight(compact ? 46 + 16 : 36 + 12);
}

bool VadavuvDateTextField::eventFilter(QObject* watched, QEvent* event) {
  // The focus belongs to the inner editor, so this widget gets no focus events of its own. The
  // event is only observed and still reaches the editor.
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
  return QWidget::eventFilter(watched, event);
}

void VadavuvDateTextField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool focused = edit_->hasFocus();
  QColor colour = error_ ? kit::errorRed() : focused ? kit::primary(this) : kit::withOpacity(kit::onSurface(this), 0.38);
  const int thickness = focused ? 2 : 1;
  p.fillRect(QRect(0, height() - thickness, width(), thickness), colour);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_date_text_field.cpp"
