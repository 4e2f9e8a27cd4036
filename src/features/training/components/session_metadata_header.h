#pragma once

#include "features/training/usecases/update_session_notes/update_session_notes.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace vadavuv::training {

// The session's notes under "NOTES" with an edit button; shown only when there are notes.
// The planned-session link joins it once planning is built.
class SessionMetadataHeader : public QWidget {
  Q_OBJECT

 public:
  SessionMetadataHeader(QString sessionId, QString notes, SessionNotesSaver saveNotes, QWidget* parent = nullptr);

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
