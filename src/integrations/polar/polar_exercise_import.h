#pragma once

#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

#include "features/training/model/session_model.h"
#include "utils/json.h"

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::integrations {

// What one import of the recent Polar exercises did.
struct PolarExerciseImportResult {
  // The list came with status 200.
  bool listed = false;
  std::optional<int> status;
  int imported = 0;
  // Already stored, so not parsed again.
  int skipped = 0;
  // Exercises that could not be read (logged and left out; the others are imported).
  int malformed = 0;
  // Exercises read but not stored (logged; the next run tries them again).
  int failedSaves = 0;
  // Why the import stopped early (logged as "Failed to sync recent polar jsons").
  std::optional<QString> error;
  // The failure as thrown (a list answer that was not 200 becomes an ApiError), for the run.
  std::exception_ptr failure;
};

// Fetches the recent exercises through the backend's Polar proxy and saves every one whose id is
// not stored yet; an exercise that cannot be read or saved is counted and the next one follows.
// Never throws. `stop` ends it after the current exercise.
PolarExerciseImportResult syncRecentPolarJson(const http::BackendClient& client, const QSet<QString>& storedIds,
                                              const std::function<void(const training::TrainingSession&)>& save,
                                              const std::function<bool()>& stop = {});

// One exercise as a session; throws std::invalid_argument for a missing or mistyped required key.
training::TrainingSession parsePolarJsonSession(const Json& exercise);
// "data" split at commas, one value every "recording_rate" seconds from the start (0 for a
// piece that is not a number).
std::vector<std::pair<DateTime, double>> parsePolarSampleSimple(const Json& sample, const DateTime& start);
training::ZoneDurations parsePolarHeartRateZones(const Json& zones);
// ISO-8601 hours, minutes and seconds ("PT1H2M3.5S", "-PT1M"); none or empty is zero.
Duration parsePolarDuration(const std::optional<QString>& text);

// A whole number as Polar writes it on any road: 120 or 120.0; none for a fraction or a non-number.
std::optional<qint64> polarWholeNumber(const Json& value);

}  // namespace vadavuv::integrations
