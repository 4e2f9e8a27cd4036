/*
 * Loads the stored sessions and turns them into models in stages: joined rows first, then samples
 * for their ids, then the models, and last the devices. A failed sample load or a session that
 * cannot be built does not stop the read, while errors from the other database reads reach the
 * caller.
 */
#include "features/training/data/queries/read_sessions_with_samples.h"

#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/queries/session_devices_read.h"
#include "features/training/model/session_entity_mapper.h"
#include "vadavuv_logger/log_manager.h"

#include <cstdio>
#include <stdexcept>

namespace vadavuv::training {

const QStringList& allowedSampleSeriesNames() {
  static const QStringList names{"altitudeSamples", "positionSamples", "distanceSamples", "speedSamples",
                                 "cadenceSamples",  "powerSamples",    "hrSamples",       "rrSamples"};
  return names;
}

void checkSampleSeriesNames(const QStringList& names) {
  for (const QString& name : names) {
    if (!allowedSampleSeriesNames().contains(name))
      throw std::invalid_argument(("Invalid sample column: " + name).toStdString());
  }
}

std::vector<TrainingSession> buildJoinedSessions(const TrainingServices& services, const JoinedSessions& joined,
                                                 const SamplesBySession* samples) {
  // Settings are loaded once per call, so all sessions of one result are built with the same zones
  // and unit.
  const auto settings = services.loadAthleteSettings();
  const auto hrZones = zoneBounds(settings.heartRateZones);
  const auto paceZones = zoneBounds(settings.paceZones);
  const bool milePaceZones = settings.speedUnit == athlete::SpeedUnit::miles;
  std::vector<TrainingSession> out;
  out.reserve(joined.sessions.size());
  for (const JoinedSession& s : joined.sessions) {
    auto built = mapTrainingSessionFromEntities(s.session, s.subSessions, s.laps, joined.deviceOf(s.session), hrZones,
                                                paceZones, milePaceZones, samples);
    // A failed session is skipped, so the result can be shorter than joined.sessions and must not
    // be matched to it by index.
    if (built.isSuccess()) {
      out.push_back(std::move(built.value()));
    } else {
      getLogger().warning(QStringLiteral("Session ") + built.error().sessionId + QStringLiteral(" cannot be built: ") +
                          built.error().message);
    }
  }
  return out;
}

std::function<std::vector<TrainingSession>()> readSessionsWithSamples(db::Database& database, const TrainingServices& services,
                                                                      const QStringList& sampleColumns) {
  // The database is captured by reference and must outlive the returned function; services and
  // names are copied. The name check runs on each call, so a bad name throws there and not when
  // the reader is created.
  return [&database, services, sampleColumns]() {
    checkSampleSeriesNames(sampleColumns);
    const JoinedSessions joined = readJoinedSessions(database, {}, {}, QStringLiteral("s.start_time DESC"));
    // Declared outside the try block so that a throwing load leaves it empty and the build below
    // can still go on.
    SamplesBySession samples;
    const QStringList ids = joined.ids();
    if (!ids.isEmpty()) {
      try {
        samples = training::getTrainingSamples(services.analytical.get(), ids);
      } catch (const std::exception& e) {
        std::printf("[readSessionsWithSamples] Warning: DuckDB sample loading failed, will use SQLite fallback: %s\n",
                    e.what());
        std::fflush(stdout);
      }
    }
    auto built = buildJoinedSessions(services, joined, &samples);
    // Runs after the build because it looks devices up by the ids of the built sessions and writes
    // into them.
    attachSessionDevices(database, built);
    return built;
  };
}

}  // namespace vadavuv::training
