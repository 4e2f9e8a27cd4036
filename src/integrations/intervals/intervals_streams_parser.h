#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"
#include "utils/json.h"

namespace vadavuv::integrations {

// The seven series of one activity's streams, sample i at the reference time plus i seconds.
// Speeds in km/h, distances as delivered (metres).
struct IntervalsStreamSeries {
  training::IntSeries hrSamples;
  training::RealSeries powerSamples;
  training::RealSeries speedSamples;
  training::RealSeries cadenceSamples;
  training::RealSeries altitudeSamples;
  training::PositionSeries positionSamples;
  training::RealSeries distanceSamples;
};

// Reads an array of stream objects (or an object with a "stream" array); never throws: an
// unreadable part is logged and the series read so far come back.
IntervalsStreamSeries parseIntervalsStreams(const Json& response, const DateTime& reference);

}  // namespace vadavuv::integrations
