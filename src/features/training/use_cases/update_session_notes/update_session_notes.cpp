/*
 * Builds a function that writes one session's notes with a single UPDATE and turns zero changed
 * rows into an exception.
 */
#include "features/training/use_cases/update_session_notes/update_session_notes.h"

#include "data/table/database.h"

#include <stdexcept>

namespace vadavuv::training {

SessionNotesSaver updateSessionNotes(db::Database& database) {
  // Holds the database by reference, so it must outlive every copy of the returned function.
  return [&database](const QString& sessionId, const QString& notes) {
    const qint64 changed = database.execute(QStringLiteral("UPDATE training_sessions SET notes = ? WHERE id = ?"),
                                            {notes, sessionId}, {QStringLiteral("training_sessions")});
    if (changed == 0) throw std::runtime_error("the session is not stored");
  };
}

}  // namespace vadavuv::training
