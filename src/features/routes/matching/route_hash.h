#pragma once

#include "features/routes/data/session_track.h"

#include <QString>

#include <vector>

namespace vadavuv::routes {

// A short text fingerprint of a session's track: equal only when the lengths agree to the
// nearest 50 m and the end and key points agree after rounding. Empty: no fingerprint.
QString generateRouteHash(const SessionTrack& track);

namespace route_hash_detail {

// Tracks of more than 50 points are simplified; shorter ones are their own key points.
std::vector<Coordinate> reduceRouteToKeyPoints(const std::vector<Coordinate>& points);
// Douglas–Peucker in plain degrees with a tolerance of 0.0001, iterative (no recursion as deep
// as the track is long); same result as the recursive split.
std::vector<Coordinate> douglasPeucker(const std::vector<Coordinate>& points);
// The text that is digested, and its digest's first 16 hex characters.
QString keyPointsText(const std::vector<Coordinate>& keyPoints, double lengthMeters);
QString hashKeyPoints(const std::vector<Coordinate>& keyPoints, double lengthMeters);
// The undigested fingerprint of tracks of 1 to 9 points.
QString generateSimpleHash(const std::vector<Coordinate>& points);
// Fixed-point text ("NaN" for a value that is not a number).
QString fixed(double value, int decimals);

}  // namespace route_hash_detail

}  // namespace vadavuv::routes
