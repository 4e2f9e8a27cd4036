#pragma once

#include "features/training/use_cases/update_session_notes/update_session_notes.h"

#include <QString>
#include <QWidget>

namespace vadavuv::training {

// The planned-session link (given by the page, may be null), then the session's notes under
// "NOTES" with an edit button; a session without notes offers "Add note" (when they can be
// saved).
class SessionMetadataHeader : public QWidget {
  Q_OBJECT

 public:
  SessionMetadataHeader(QString sessionId, QString notes, SessionNotesSaver saveNotes, QWidget* parent = nullptr,
                        QWidget* plannedSessionLink = nullptr);

  const QString& notes() const { return notes_; }
  // Opens "Edit Notes" with the current notes.
  void showEditDialog();
  // What "Save" in the dialog does with the field's text; the block shows the saved notes.
  void saveNotes(const QString& text);

 private:
  void refreshNotes();

  QString sessionId_;
  QString notes_;
  SessionNotesSaver saveNotes_;
  QWidget* notesBlock_ = nullptr;
  QWidget* notesContent_ = nullptr;
};

}  // namespace vadavuv::training
