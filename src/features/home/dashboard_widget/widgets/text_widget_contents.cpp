/*
 * Provides the tile bodies that are mainly text: plain notes, scrollable markdown and the
 * placeholder for views that cannot be shown. Notes and markdown take their text from the document
 * through one helper, and all three bodies set their outer margins through another. Each body is
 * built once in its constructor from the document and theme of that moment.
 */
#include "features/home/dashboard_widget/widgets/text_widget_contents.h"

#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include "features/training/screens/components/details_text.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/note/note_widget.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

// The dash stands only for absent content. Content that is present but empty comes back as an
// empty string, which the markdown body answers with its own message.
QString widgetContentText(const ui::VadavuvWidgetSpecV2& spec) {
  return spec.content ? spec.content->text : QStringLiteral("-");
}

namespace {

QVBoxLayout* paddedLayout(QWidget* owner, int padding) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->setSpacing(0);
  return layout;
}

}  // namespace

NoteWidgetContent::NoteWidgetContent(const ui::VadavuvWidgetSpecV2& spec, QWidget* parent) : QWidget(parent) {
  // 8 around the note, 16 inside it.
  label_ = training::styledLabel(ui::shownNoteText(widgetContentText(spec)), ui::currentTheme().bodyLarge, this);
  label_->setObjectName(QStringLiteral("noteText"));
  label_->setWordWrap(true);
  // Markup in a note appears as typed: "<b>hi</b>" keeps its tags, where QLabel's default would
  // detect rich text and render it.
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = paddedLayout(this, 8 + 16);
  layout->addWidget(label_);
  // Takes the spare height, so a short note stays at the top.
  layout->addStretch();
}

// Gives the text after shownNoteText(), not the document's raw content.
QString NoteWidgetContent::text() const { return label_->text(); }

MarkdownWidgetContent::MarkdownWidgetContent(const ui::VadavuvWidgetSpecV2& spec, QWidget* parent) : QWidget(parent) {
  const QString text = widgetContentText(spec);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content follow the viewport's width, so it need not keep its own size hint.
  scroll->setWidgetResizable(true);
  // Text of nothing but whitespace counts as empty too.
  if (text.trimmed().isEmpty()) {
    auto* label = training::styledLabel(l10n::uiText(l10n::HomeText::homeNoContent), ui::currentTheme().bodyMedium, nullptr);
    label->setObjectName(QStringLiteral("markdownText"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(16, 16, 16, 16);
    // The scroll area takes ownership, which is why the label is made without a parent.
    scroll->setWidget(label);
    text_ = label->text();
  } else {
    // The assistant's markdown body: the same look, and links open only web addresses.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    auto* body = new ui::VadavuvMarkdownBody(holder);
    body->setObjectName(QStringLiteral("markdownText"));
    body->setMarkdownText(text);
    column->addWidget(body);
    column->addStretch(1);
    scroll->setWidget(holder);
    // Keeps the markdown source, not the rendered text.
    text_ = text;
  }
  // With the 16 inside the scroll area this adds up to 24 at the edges, the same inset as a note.
  auto* layout = paddedLayout(this, 8);
  layout->addWidget(scroll);
}

QString MarkdownWidgetContent::text() const { return text_; }

UnavailableWidgetContent::UnavailableWidgetContent(QWidget* parent) : QWidget(parent) {
  const auto& theme = ui::currentTheme();
  auto* label = training::styledLabel(QString::fromLatin1(kWidgetUnavailableText), theme.bodySmall, this,
                                      theme.colorScheme.onSurfaceVariant);
  label->setObjectName(QStringLiteral("widgetUnavailable"));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  auto* layout = paddedLayout(this, 8);
  layout->addWidget(label);
}

}  // namespace vadavuv::home

#include "moc_text_widget_contents.cpp"
