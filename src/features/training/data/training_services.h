#pragma once

#include <QString>

#include <memory>

namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
class AthleteSettings;
}  // namespace vadavuv::athlete

namespace vadavuv::training {

class AbstractSessionSplitSource;
class SessionSaveHooks;

// Registered by start-up when the analytical store could not be opened: why, in the user's words.
struct AnalyticalStoreUnavailable {
  QString reason;
};

// What training storage and queries work with besides the relational database. Entry points
// fill it from the service registry (trainingServicesFrom); tests build it directly. Every
// member may be null: no analytical store, no athlete settings, the default save analyses, no
// split analysis.
struct TrainingServices {
  std::shared_ptr<duck::DuckDBService> analytical;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings;
  std::shared_ptr<SessionSaveHooks> saveHooks;
  std::shared_ptr<AbstractSessionSplitSource> splitSource;
  // Why there is no analytical store, in the user's words, when start-up could not open it.
  QString analyticalUnavailableReason;

  // The stored athlete settings; raises std::logic_error when none were given.
  athlete::AthleteSettings loadAthleteSettings() const;
};

}  // namespace vadavuv::training
