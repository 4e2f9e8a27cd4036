#pragma once

#include "features/training/usecases/update_session_notes/update_session_notes.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace vadavuv::training {

// The planned-session link (given by the page, may be null), then the session's notes under
// "NOTES" with an edit button; the notes only when there are any.
class SessionMetadataHeader : public QWidget {
  Q_OBJECT

 public:
  SessionMetadataHeader(QString sessionId, QString notes, SessionNotesSaver saveNotes, QWidget* parent = nullptr,
                        QWidget* plannedSessionLink = nullptr);

  QLabel* notesLabel() const { return notesLabel_; }
  // Opens "Edit Notes" with the current notes.
  void showEditDialog();
  // What "Save" in the dialog does with the field's text.
  void saveNotes(const QString& text);

 private:
  QString sessionId_;
  QString notes_;
  SessionNotesSaver saveNotes_;
  QLabel* notesLabel_ = nullptr;
};

}  // namespace vadavuv::training
