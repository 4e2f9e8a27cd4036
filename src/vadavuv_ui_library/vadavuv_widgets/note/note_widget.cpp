/*
 * Shows a note's text in a plain-text label, cut to a bounded length before it reaches the label.
 * Construction sets the text first and then the theme's font and colour, which are applied again
 * on each theme change.
 */
#include "vadavuv_ui_library/vadavuv_widgets/note/note_widget.h"

#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QLabel>

#include <algorithm>
#include <QVBoxLayout>

namespace vadavuv::ui {

QString shownNoteText(const QString& text) {
  qsizetype end = std::min<qsizetype>(text.size(), kMaxShownNoteCharacters);
  int lines = 1;
  for (qsizetype i = 0; i < end; ++i) {
    if (text[i] == QLatin1Char('\n') && ++lines > kMaxShownNoteLines) {
      end = i;
      break;
    }
  }
  if (end == text.size()) return text;
  // Never split a surrogate pair.
  if (end > 0 && text[end - 1].isHighSurrogate()) --end;
  return text.left(end) + QChar(0x2026);
}

NoteWidget::NoteWidget(const QString& text, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  label_ = new QLabel(this);
  // The note is the user's own text: never read as markup.
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout->addWidget(label_);
  layout->addStretch(1);
  connect(&ThemeController::instance(), &ThemeController::changed, this, [this] { applyTheme(); });
  setText(text);
  applyTheme();
}

void NoteWidget::setText(const QString& text) { label_->setText(shownNoteText(text)); }
// Returns what the label shows, so a shortened note comes back with its ellipsis, not in full.
QString NoteWidget::text() const { return label_->text(); }

void NoteWidget::applyTheme() {
  const auto& theme = currentTheme();
  label_->setFont(theme.bodyLarge.font());
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
  label_->setPalette(p);
}

}  // namespace vadavuv::ui

#include "moc_note_widget.cpp"
