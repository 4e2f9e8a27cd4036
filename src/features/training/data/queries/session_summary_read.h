#pragma once

#include "features/training/model/session_model.h"

#include <optional>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// The session row alone as a session without sub-sessions or samples (what a session picker
// hands on): none when no row has the id or the read fails.
std::optional<TrainingSession> loadSessionSummary(db::Database& database, const QString& sessionId);

}  // namespace vadavuv::training
