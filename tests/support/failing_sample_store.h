#pragma once

#include <QString>

#include <functional>

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::testing {

// Makes the analytical store reject sample rows whose heart rate is `maxHr` or more, keeping
// the rows it holds: `training_samples` is rebuilt with a check constraint, so a write fails in
// its append, after its delete, as a full disk or a bad value would.
void rejectTrainingSamplesFromHr(duck::DuckDBService& service, int maxHr);

// Makes every write to the analytical `table` fail (it is renamed away, its indexes dropped) until
// the returned call puts it back with its rows and indexes.
std::function<void()> takeSampleTableAway(duck::DuckDBService& service, const QString& table);

}  // namespace vadavuv::testing
