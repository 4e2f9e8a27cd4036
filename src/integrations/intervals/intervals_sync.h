#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

#include "integrations/base_sync.h"
#include "integrations/intervals/intervals_api_client.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::training {
struct TrainingSession;
}
namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}
namespace vadavuv::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
}  // namespace vadavuv::planning

namespace vadavuv::integrations {

class IntervalsCredentialsStorage;

enum class IntervalsToastKind { success, error, info };

// What the Intervals.icu run needs; the start-up code fills it.
struct IntervalsSyncServices {
  std::shared_ptr<IntervalsCredentialsStorage> credentials;
  IntervalsClientOptions clientOptions;
  // The relational database (wellness rows); null: the wellness step is skipped.
  std::shared_ptr<db::Database> database;
  // A batch's sessions.
  SaveSessionsTogether saveSessions;
  // The stored Intervals.icu sessions by id, and whether each has samples.
  std::function<QHash<QString, bool>()> storedSessions;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings;
  // Planned workouts: the planning stores and the planning settings' switch (off: the step is
  // skipped; so is it without the stores).
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
  std::function<bool()> plannedSessionSyncEnabled;
  // After the import: the metric availability is looked at again.
  std::function<void()> refreshMetrics;
  // A toast on the UI thread.
  std::function<void(const QString& title, const QString& message, IntervalsToastKind kind)> toast;
};

// A run that ended early for a reason it told the user itself (no credentials, a rejected key,
// the activity list could not be had).
class IntervalsSyncFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text shown for a key Intervals.icu answered 401 to.
QString intervalsRejectedKeyText();

// The stored Intervals.icu sessions by id and whether the analytical store holds samples of
// each (without a ready store: none has).
QHash<QString, bool> storedIntervalsSessions(db::Database& database, duck::DuckDBService* samples);

// The Intervals.icu provider run over a range: the activities become sessions (five at a time:
// streams, parsing and saving, with a 2-second pause between batches), then zones, planned
// workouts and wellness.
// Sessions already stored with samples are left as they are and their streams are not fetched.
ProviderSync intervalsBaseSync(IntervalsSyncServices services);

}  // namespace vadavuv::integrations
