#pragma once

#include "features/wellness/readiness/readiness_data_source.h"

#include <memory>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::wellness {

// Every provider's long nights of the window from the stored sleep tables; read failures are raised.
ReadinessSleepLoader storedNightsLoader(std::shared_ptr<db::Database> database);

}  // namespace vadavuv::wellness
