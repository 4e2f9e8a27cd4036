#pragma once

#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

struct TrainingSession;

// Gives every session the session devices stored for it (in stored order, each with its device
// row), so that saving a loaded session writes them again. A session without stored entries
// keeps an absent list.
void attachSessionDevices(db::Database& database, std::vector<TrainingSession>& sessions);

}  // namespace vadavuv::training
