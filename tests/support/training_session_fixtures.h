#pragma once

#include "features/training/model/session_model.h"
#include "features/training/model/training_samples_data.h"

namespace vadavuv::fixtures {

// 2024-05-04 06:30:00 UTC, the start of the fixture session.
inline constexpr qint64 kFixtureStartSeconds = 1714804200;

// A small brick session: a ride of two laps then a run of one lap, one sample every 10 seconds
// in every lap series, UTC times, whole milliseconds and whole-second durations, with a stored
// device, session devices and zone maps; map forms carry every compared field of it.
training::TrainingSession multiSportSession(const QString& integration = QStringLiteral("garmin"));

// The session under the id `id`: its sub-session and lap ids are prefixed with it, so several
// copies of one fixture can be stored side by side.
void giveSessionId(training::TrainingSession& session, const QString& id);

// The fixture session under the id `id` with its device ids cleared, so that several copies can
// be saved into one store.
training::TrainingSession multiSportSessionAs(const QString& id, const QString& integration = QStringLiteral("garmin"));

// The ride's and the run's whole-session samples as the analytical store would give them:
// one sample every 10 s from the start for `seconds` seconds (heart rate, speed, position, ...).
training::TrainingSamplesData sessionSamples(qint64 startSeconds, qint64 seconds, qint64 stepSeconds = 10);

}  // namespace vadavuv::fixtures
