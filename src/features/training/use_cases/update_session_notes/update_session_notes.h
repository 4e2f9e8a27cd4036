#pragma once

#include <QString>

#include <functional>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// Saves a session's notes and nothing else, so figures the page shows in the athlete's unit
// never reach storage. Raises on failure, also when no stored session has the id.
using SessionNotesSaver = std::function<void(const QString& sessionId, const QString& notes)>;

SessionNotesSaver updateSessionNotes(db::Database& database);

}  // namespace vadavuv::training
