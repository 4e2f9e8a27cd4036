#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::routes {

// Latitude and longitude in degrees on WGS-84.
struct Coordinate {
  double latitude = 0.0;
  double longitude = 0.0;
  bool operator==(const Coordinate&) const = default;
};

// One position sample: the instant in microseconds since the epoch and where it was taken.
struct TrackPosition {
  qint64 timeUs = 0;
  Coordinate position;
  bool operator==(const TrackPosition&) const = default;
};

// A time-keyed series of one variable, ascending by time with unique keys.
template <class T>
struct TrackSeries {
  std::vector<std::pair<qint64, T>> samples;

  bool empty() const { return samples.empty(); }
  // The value at exactly this instant.
  std::optional<T> at(qint64 timeUs) const;
};

// The samples of one lap the routes code reads. Speeds are in km/h, heart rates in beats per
// minute, powers in watts, altitudes in metres.
struct TrackLap {
  std::vector<TrackPosition> positions;  // in the lap's series order
  TrackSeries<qint64> heartRate;
  TrackSeries<double> speed;
  TrackSeries<double> power;
  TrackSeries<double> cadence;
  TrackSeries<double> altitude;
};

struct TrackSubSession {
  std::vector<TrackLap> laps;
};

// A training session as the route code sees it: its id, its sport type and its laps, in the
// session's own sub-session and lap order. The training domain builds it from its model.
struct SessionTrack {
  QString id;
  QString type;
  std::vector<TrackSubSession> subSessions;

  // True when any lap has a position sample.
  bool hasPositionSamples() const;
  // Every position, sub-session by sub-session, lap by lap, in series order; nothing sorted.
  std::vector<Coordinate> positions() const;
  // Every position with its time, sorted by time (stable for equal times).
  std::vector<TrackPosition> positionsByTime() const;
};

// A track point of the crumb-trail drawing.
struct CrumbTrailLocation {
  double latitude = 0.0;
  double longitude = 0.0;
  qint64 timeUs = 0;
  bool operator==(const CrumbTrailLocation&) const = default;
};


// The first position of the first lap of the first sub-session; none when that lap has none
// (later laps are not searched).
std::optional<Coordinate> startOfSessionOrDefault(const SessionTrack& track);

// Every position of every lap, in session order, as crumb-trail points.
std::vector<CrumbTrailLocation> crumbTrailLocations(const SessionTrack& track);

template <class T>
std::optional<T> TrackSeries<T>::at(qint64 timeUs) const {
  std::size_t lo = 0, hi = samples.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (samples[mid].first < timeUs) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo < samples.size() && samples[lo].first == timeUs) return samples[lo].second;
  return std::nullopt;
}

}  // namespace vadavuv::routes
