/*
 * Wraps either a one-line or a multi-line Qt editor behind one interface; the constructor picks
 * one and the other pointer stays null. Each edit, typed or set by code, runs through the filters
 * and is announced when the accepted text differs from the last one announced. The multi-line
 * editor then gets a new fixed height from its line count. An event filter on the inner editor
 * supplies the focus signals and handles Enter.
 */
#include "vadavuv_ui_library/input/field_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::ui {
namespace {

// Password entry shows a bullet per character.
class BulletStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

// These are hints to input methods and do not reject typed characters; limiting the text is the
// job of the configured filters.
Qt::InputMethodHints hintsFor(VadavuvKeyboardType type) {
  switch (type) {
    case VadavuvKeyboardType::email:
      return Qt::ImhEmailCharactersOnly;
    case VadavuvKeyboardType::number:
      return Qt::ImhDigitsOnly;
    case VadavuvKeyboardType::decimal:
      return Qt::ImhFormattedNumbersOnly;
    case VadavuvKeyboardType::text:
      break;
  }
  return Qt::ImhNone;
}

}  // namespace

FieldEditor::FieldEditor(const Config& config, QWidget* parent) : QWidget(parent), config_(config) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // An obscured field is one-line whatever maxLines says, because QPlainTextEdit has no password
  // mode. An unset maxLines gives the multi-line editor.
  const bool oneLine = config_.obscure || (config_.maxLines && *config_.maxLines == 1);
  if (oneLine) {
    line_ = new QLineEdit(this);
    line_->setFrame(false);
    line_->setAttribute(Qt::WA_MacShowFocusRect, false);
    if (config_.obscure) {
      auto* style = new BulletStyle();
      // QWidget::setStyle does not take ownership, so the style is parented to the editor in order
      // to be deleted with it.
      style->setParent(line_);
      line_->setStyle(style);
      line_->setEchoMode(QLineEdit::Password);
    }
    line_->setInputMethodHints(hintsFor(config_.keyboard) |
                               (config_.obscure ? Qt::ImhHiddenText | Qt::ImhNoPredictiveText
                                                : Qt::ImhNone));
    line_->installEventFilter(this);
    layout->addWidget(line_);
    connect(line_, &QLineEdit::textChanged, this, [this] { applyFilters(); });
    connect(line_, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(text()); });
  } else {
    plain_ = new QPlainTextEdit(this);
    plain_->setFrameShape(QFrame::NoFrame);
    plain_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A field among fields: Tab goes on to the next control rather than typing a tab.
    plain_->setTabChangesFocus(true);
    plain_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    plain_->document()->setDocumentMargin(0);
    plain_->setInputMethodHints(hintsFor(config_.keyboard));
    plain_->viewport()->setAutoFillBackground(false);
    plain_->installEventFilter(this);
    // Focus and key events arrive at the editor, but the width available to the hint changes on
    // the viewport, so both are watched.
    plain_->viewport()->installEventFilter(this);
    layout->addWidget(plain_);
    // Filters come first, so the height is measured on the accepted text.
    connect(plain_, &QPlainTextEdit::textChanged, this, [this] {
      applyFilters();
      updateHeight();
    });
  }
  // Focus given to this wrapper lands in the inner editor.
  setFocusProxy(focusTarget());
  updateHeight();
}

QString FieldEditor::text() const { return line_ ? line_->text() : plain_->toPlainText(); }

void FieldEditor::setText(const QString& text) {
  // Setting the same text again would move the caret for nothing.
  if (text == this->text()) return;
  if (line_) {
    line_->setText(text);
  } else {
    plain_->setPlainText(text);
    plain_->moveCursor(QTextCursor::End);
  }
}

void FieldEditor::setPlaceholderText(const QString& text) {
  placeholder_ = text;
  if (line_) {
    line_->setPlaceholderText(text);
  } else {
    fitPlaceholder();
  }
}


void FieldEditor::fitPlaceholder() {
  if (!plain_) return;
  // A hint wrapped past the one line of an empty editor would show half a second line.
  QString shown = placeholder_;
  const int width = plain_->viewport()->width() - 1;
  // Before the first layout the width may not be positive, and eliding to it would leave nothing
  // of the hint; the full text is used until a resize calls this again.
  if (visibleLines() == 1 && width > 0) {
    shown = QFontMetrics(plain_->font()).elidedText(placeholder_, Qt::ElideRight, width);
  }
  if (plain_->placeholderText() != shown) plain_->setPlaceholderText(shown);
  // A cut hint is whole in the tooltip.
  plain_->setToolTip(shown == placeholder_ ? QString() : placeholder_);
}

void FieldEditor::setEditorFont(const QFont& font) {
  focusTarget()->setFont(font);
  updateHeight();
  fitPlaceholder();
}

void FieldEditor::setTextColor(const QColor& color, const QColor& placeholder) {
  QWidget* target = focusTarget();
  QPalette p = target->palette();
  p.setColor(QPalette::Text, color);
  p.setColor(QPalette::PlaceholderText, placeholder);
  // A transparent base lets whatever the parent paints show through the editor.
  p.setColor(QPalette::Base, Qt::transparent);
  target->setPalette(p);
  if (plain_) plain_->viewport()->setPalette(p);
}

void FieldEditor::insertAtCaret(const QString& text) {
  if (line_) {
    line_->insert(text);
  } else {
    plain_->textCursor().insertText(text);
    plain_->ensureCursorVisible();
  }
}

QWidget* FieldEditor::focusTarget() const {
  return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(plain_);
}

bool FieldEditor::editorHasFocus() const { return focusTarget()->hasFocus(); }

void FieldEditor::focusEditor() { focusTarget()->setFocus(Qt::OtherFocusReason); }

int FieldEditor::lineHeight() const {
  return QFontMetrics(focusTarget()->font()).lineSpacing();
}

int FieldEditor::visibleLines() const {
  if (line_) return 1;
  // For a plain text document Qt reports the height in lines, wrapped ones included, rather than
  // in pixels, so no division by the line height is needed.
  const int lines = int(std::lround(plain_->document()->documentLayout()->documentSize().height()));
  int shown = std::max(1, lines);
  if (config_.minLines) shown = std::max(shown, *config_.minLines);
  // The maximum is applied last and so wins over the minimum. With limits 2 and 4, one line of
  // text shows 2, three show 3 and seven show 4.
  if (config_.maxLines) shown = std::min(shown, *config_.maxLines);
  return shown;
}

void FieldEditor::updateHeight() {
  if (!plain_) return;
  const int h = visibleLines() * lineHeight() + 4;
  // This also runs from resizeEvent, so an unchanged height must do nothing or the two would keep
  // triggering each other. Three lines of 20 px give 3 * 20 + 4 = 64.
  if (plain_->height() != h || minimumHeight() != h) {
    plain_->setFixedHeight(h);
    setFixedHeight(h);
    updateGeometry();
  }
}

QSize FieldEditor::sizeHint() const {
  if (line_) return {120, std::max(lineHeight(), line_->sizeHint().height() - 4)};
  return {120, visibleLines() * lineHeight() + 4};
}

void FieldEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width wraps the text differently, which can change the line count and with it whether
  // the hint is cut.
  updateHeight();
  fitPlaceholder();
}

void FieldEditor::applyFilters() {
  // Writing filtered text back fires the editor's change signal and leads here again; the flag
  // stops the filters from running on their own output.
  if (filtering_) return;
  QString current = text();
  if (!config_.filters.empty()) {
    QString filtered = current;
    // Filters run in order, each on the result of the one before, and all see the same last
    // accepted text as the old value.
    for (const InputFilter& filter : config_.filters) filtered = filter(lastText_, filtered);
    if (filtered != current) {
      filtering_ = true;
      if (line_) {
        // The caret may lie beyond the shortened text. With a digits filter, "12a" and caret 3
        // become "12" and caret 2.
        const int pos = std::min<int>(line_->cursorPosition(), filtered.size());
        line_->setText(filtered);
        line_->setCursorPosition(pos);
      } else {
        plain_->setPlainText(filtered);
        plain_->moveCursor(QTextCursor::End);
      }
      filtering_ = false;
      current = filtered;
    }
  }
  // A fully rejected edit ends here: "12" typed to "12a" and filtered back to "12" sends no
  // signal.
  if (current == lastText_) return;
  lastText_ = current;
  Q_EMIT textChanged(current);
}

bool FieldEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == focusTarget()) {
    if (event->type() == QEvent::FocusIn) Q_EMIT focusChanged(true);
    if (event->type() == QEvent::FocusOut) Q_EMIT focusChanged(false);
    if (plain_ && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      // Enter submits and is swallowed, so no line break is added; Shift+Enter goes on to the
      // editor. The one-line editor reports Enter through returnPressed instead.
      if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
        Q_EMIT submitted(text());
        return true;
      }
    }
  }
  // The hint is fitted to the viewport's own width, which settles after the editor's.
  if (plain_ && watched == plain_->viewport() && event->type() == QEvent::Resize) fitPlaceholder();
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::ui

#include "moc_field_editor.cpp"
