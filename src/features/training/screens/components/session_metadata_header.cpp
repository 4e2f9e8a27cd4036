/*
 * Shows a session's notes and lets the user add or edit them. The displayed block is thrown away
 * and rebuilt from the notes held in memory, so there is one place that decides between text, an
 * add button and nothing. A press on either button opens the dialog; a confirmed text goes to the
 * saver passed in by the owner, and after that succeeds the memory copy and the block follow. A
 * failed save leaves both as they were.
 */
#include "features/training/screens/components/session_metadata_header.h"

#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

SessionMetadataHeader::SessionMetadataHeader(QString sessionId, QString notes, SessionNotesSaver saveNotes,
                                             QWidget* parent, QWidget* plannedSessionLink)
    : QWidget(parent), sessionId_(std::move(sessionId)), notes_(std::move(notes)), saveNotes_(std::move(saveNotes)) {
  setObjectName(QStringLiteral("sessionMetadataHeader"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // setParent hands the link to this widget, which deletes it with its other children. Without a
  // link the 24 px gap is left out too.
  if (plannedSessionLink) {
    column->addSpacing(24);
    plannedSessionLink->setParent(this);
    column->addWidget(plannedSessionLink);
  }
  notesBlock_ = new QWidget(this);
  notesBlock_->setObjectName(QStringLiteral("notesBlock"));
  auto* notesColumn = new QVBoxLayout(notesBlock_);
  notesColumn->setContentsMargins(0, 0, 0, 0);
  notesColumn->setSpacing(0);
  column->addWidget(notesBlock_);
  refreshNotes();
}

void SessionMetadataHeader::refreshNotes() {
  // Null on the first call, from the constructor. Hiding the old content at once keeps it from
  // showing beside the new one until the event loop deletes it.
  if (notesContent_) {
    // The pressed button that led here may still be running.
    notesContent_->hide();
    notesContent_->deleteLater();
  }
  notesContent_ = new QWidget(notesBlock_);
  notesBlock_->layout()->addWidget(notesContent_);
  auto* column = new QVBoxLayout(notesContent_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (notes_.isEmpty()) {
    // Imported sessions come without notes: the first one is added here.
    notesBlock_->setVisible(bool(saveNotes_));
    // Without text and without a saver there is nothing to show or offer, so the block stays
    // hidden around an empty content widget.
    if (!saveNotes_) return;
    column->addSpacing(24);
    auto* add = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::SessionText::detailsAddNote), notesContent_);
    add->setObjectName(QStringLiteral("addNoteButton"));
    add->setOnPressed([this] { showEditDialog(); });
    column->addWidget(add, 0, Qt::AlignLeft);
    return;
  }
  notesBlock_->setVisible(true);
  column->addSpacing(24);
  column->addWidget(sectionHeading(l10n::uiText(l10n::SessionText::detailsNotesHeading), notesContent_));
  column->addSpacing(12);
  auto* row = new QHBoxLayout;
  auto* notesLabel = styledLabel(notes_, ui::currentTheme().bodyMedium, notesContent_);
  notesLabel->setObjectName(QStringLiteral("notesText"));
  notesLabel->setWordWrap(true);
  // Caps the label at five lines: with a line spacing of 18 px that is 90 px. The full text is
  // still there in the dialog.
  notesLabel->setMaximumHeight(notesLabel->fontMetrics().lineSpacing() * 5);
  notesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  row->addWidget(notesLabel, 1);
  auto* edit = new ui::VadavuvIconButton(ui::LucideIcon::pencil, 16, true, notesContent_);
  edit->setObjectName(QStringLiteral("editNotesButton"));
  edit->setTooltipText(l10n::uiText(l10n::SessionText::detailsEditNotes));
  edit->setOnPressed([this] { showEditDialog(); });
  row->addWidget(edit, 0, Qt::AlignTop);
  column->addLayout(row);
}

void SessionMetadataHeader::showEditDialog() {
  auto* field = new QPlainTextEdit(notes_);
  field->setObjectName(QStringLiteral("notesField"));
  field->setMinimumHeight(field->fontMetrics().lineSpacing() * 3 + 16);
  ui::VadavuvDialogOptions<bool> options;
  options.title = notes_.isEmpty() ? l10n::uiText(l10n::SessionText::detailsAddNote) : l10n::uiText(l10n::SessionText::detailsEditNotes);
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {l10n::uiText(l10n::CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::CommonText::saveLabel), true, ui::VadavuvDialogActionStyle::primary}};
  QPointer<QPlainTextEdit> guard(field);
  QString text;
  // The dialog owns the field; read it before the dialog goes away.
  QObject::connect(field, &QPlainTextEdit::textChanged, field, [&text, field] { text = field->toPlainText(); });
  // textChanged fires on edits only. Without this start value, pressing Save on an untouched field
  // would store an empty text over the notes.
  text = notes_;
  const auto chosen = ui::VadavuvDialog::show<bool>(this, field, options);
  // An empty result and the false of Cancel both leave the notes alone. An emptied field is saved
  // like any other text, after which the block offers the add button again.
  if (chosen && *chosen) saveNotes(text);
}

void SessionMetadataHeader::saveNotes(const QString& text) {
  // The saver is foreign code and may lead to this widget being destroyed. The pointer then turns
  // null, and the checks below keep members from being touched.
  QPointer<SessionMetadataHeader> self(this);
  try {
    // Thrown rather than returned so that a missing saver reaches the same error message as a
    // failed save.
    if (!saveNotes_) throw std::runtime_error("session storage is not available");
    saveNotes_(sessionId_, text);
    if (self) {
      // Set only after the saver has returned without throwing, so the block never shows notes
      // that were not accepted.
      notes_ = text;
      refreshNotes();
    }
    if (self) ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::SessionText::detailsNotesUpdated),
                                      ui::SnackbarType::success);
  } catch (const std::exception& e) {
    if (self) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle),
                              l10n::uiText(l10n::SessionText::detailsNotesUpdateFailed) + QString::fromUtf8(e.what()),
                              ui::SnackbarType::error);
    }
  }
}

}  // namespace vadavuv::training

#include "moc_session_metadata_header.cpp"
