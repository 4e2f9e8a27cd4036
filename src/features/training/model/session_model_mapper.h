#pragma once

#include "features/training/model/session_lap_model_mapper.h"
#include "features/training/model/session_model.h"
#include "features/training/model/sub_session_model.h"
#include "features/training/model/training_samples_data.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// Rebuilding a stored session from its rows and samples.
//
// Times: rows store UTC instants. The session, its sub-sessions, laps and every sample come back
// in the session's own wall clock: UTC values shifted by the row's start_time_utc_offset, so
// their UTC calendar fields read as the local time where the session was recorded, whatever the
// machine's zone. `date` is local midnight (machine zone) of that wall-clock day.
//
// Units: the model keeps the stored units whatever the athlete's speed unit, so that a loaded
// session saves back unchanged: distances in metres ("m"), session, sub-session and sample speeds
// in km/h, a lap's own speed fields in m/s, paces in min/km. Miles are for display only. The
// milePaceZones flag says the athlete's pace zones are per mile; it only changes which zone a
// pace is credited to.
namespace vadavuv::training {

using SamplesBySession = QHash<QString, TrainingSamplesData>;

// What a session row lacks for building (start, end or duration).
struct SessionBuildError {
  QString sessionId;
  QString message;
};

// One session. Sorts the given sub-session and lap rows in place. Lap rows without start or end
// are logged and left out.
vadavuv::Result<TrainingSession, SessionBuildError> mapTrainingSessionFromEntities(
    const training::TrainingSessionEntity& session, std::vector<training::TrainingSessionSessionEntity>& subSessions, std::vector<training::SessionLap>& laps,
    const std::optional<Device>& device, const std::vector<HeartRateZoneBounds>& hrZones,
    const std::vector<PaceZoneBounds>& paceZones, bool milePaceZones, const SamplesBySession* samplesMap = nullptr);

TrainingSubSession mapSubSessionFromEntity(const training::TrainingSessionSessionEntity& row, std::vector<training::SessionLap>& laps,
                                           const std::vector<HeartRateZoneBounds>& hrZones,
                                           const std::vector<PaceZoneBounds>& paceZones,
                                           const SamplesBySession* samplesMap, const QString& sessionId, bool milePaceZones,
                                           qint64 offsetSeconds,
                                           const QHash<QString, LapOwnership::Owned>* ownedByLap = nullptr);

// The rows of one stored session, as the storage's readers join them.
struct StoredSessionRows {
  training::TrainingSessionEntity session;
  std::vector<training::TrainingSessionSessionEntity> subSessions;
  std::vector<training::SessionLap> laps;
  std::optional<Device> device;
};

// Every session that can be built, in the given order; a session whose row lacks start, end or
// duration is logged as a warning and skipped.
std::vector<TrainingSession> mapTrainingSessionsFromEntities(std::vector<StoredSessionRows>& rows,
                                                             const std::vector<HeartRateZoneBounds>& hrZones,
                                                             const std::vector<PaceZoneBounds>& paceZones, bool milePaceZones,
                                                             const SamplesBySession* samplesMap = nullptr);

}  // namespace vadavuv::training
