/*
 * Copies a training session into the track structure that the route code reads. toSessionTrack
 * walks sub-sessions and laps in order, toTrackLap copies the sample lists of one lap, and
 * toTrackSeries converts one such list.
 */
#include "vadavuv_app/routes/session_track_adapter.h"

#include "features/training/model/session_model.h"

namespace vadavuv::app {

namespace {

// Keeps the time and order of each sample and casts just the value to T; an empty series stays
// empty.
template <class T, class U>
routes::TrackSeries<T> toTrackSeries(const training::SampleSeries<U>& series) {
  routes::TrackSeries<T> out;
  out.samples.reserve(series.size());
  for (const auto& e : series) out.samples.emplace_back(e.us, static_cast<T>(e.value));
  return out;
}

routes::TrackLap toTrackLap(const training::Lap& lap) {
  routes::TrackLap out;
  out.positions.reserve(lap.positionSamples.size());
  // A position holds two numbers, so it can't go through toTrackSeries, which casts one.
  for (const auto& e : lap.positionSamples) out.positions.push_back({e.us, {e.value.lat, e.value.lng}});
  out.heartRate = toTrackSeries<qint64>(lap.hrSamples);
  out.speed = toTrackSeries<double>(lap.speedSamples);
  out.power = toTrackSeries<double>(lap.powerSamples);
  out.cadence = toTrackSeries<double>(lap.cadenceSamples);
  out.altitude = toTrackSeries<double>(lap.altitudeSamples);
  return out;
}

}  // namespace

routes::SessionTrack toSessionTrack(const training::TrainingSession& session) {
  routes::SessionTrack track;
  track.id = session.id;
  // As the session row stores it: routes saved from stored sessions carry that form, and a
  // session being saved may still hold its source's spelling ("Running").
  track.type = session.type.toLower();
  track.subSessions.reserve(session.sessions.size());
  // A sub-session without laps still gets its entry, so indexes match session.sessions.
  for (const auto& sub : session.sessions) {
    routes::TrackSubSession out;
    out.laps.reserve(sub.laps.size());
    for (const auto& lap : sub.laps) out.laps.push_back(toTrackLap(lap));
    track.subSessions.push_back(std::move(out));
  }
  return track;
}

}  // namespace vadavuv::app
