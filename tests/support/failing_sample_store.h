#pragma once

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::testing {

// Makes the analytical store reject sample rows whose heart rate is `maxHr` or more, keeping
// the rows it holds: `training_samples` is rebuilt with a check constraint, so a write fails in
// its append, after its delete, as a full disk or a bad value would.
void rejectTrainingSamplesFromHr(duck::DuckDBService& service, int maxHr);

}  // namespace vadavuv::testing
