#pragma once

#include <QString>

#include <optional>

namespace vadavuv {
class Uuid;
}
namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::routes {

struct SessionTrack;

// The route step of a session's save: a session without a match row is matched against the saved
// routes; a match is stored and the session's section efforts are computed and ranked. Skips
// (logged) without an open analytical store or an identifier generator. Failures are logged,
// never thrown: the save has already succeeded. The route the session was matched to, if any.
std::optional<QString> matchSavedSessionToRoutes(db::Database& database, duck::DuckDBService* store, const SessionTrack& track,
                               const Uuid* uuid);

}  // namespace vadavuv::routes
