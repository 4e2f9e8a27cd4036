#pragma once

#include <QString>

#include <vector>

namespace vadavuv::training {

struct Lap;
struct TrainingSession;
template <class T>
class SampleSeries;

// The sample series that colours a session's track; `none` draws it in one colour.
enum class IntensitySource { heartRate, power, speed, pace, cadence, altitude, none };

// "IntensitySource." followed by the value's name.
QString toString(IntensitySource source);
// The selector's label ("Heart Rate", ..., "None").
QString intensitySourceLabel(IntensitySource source);
// `none`, then every source the session has samples of, in the enum's order.
std::vector<IntensitySource> availableIntensitySources(const TrainingSession& session);
// The lap's values of the source as (time in microseconds, value) pairs in time order; empty
// for `none` or a lap without that series.
std::vector<std::pair<qint64, double>> intensitySeries(const Lap& lap, IntensitySource source);

// The map's tile style of the application's maps.
enum class TileStyle { dark, light };
QString toString(TileStyle style);

}  // namespace vadavuv::training
