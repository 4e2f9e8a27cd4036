#pragma once

namespace vadavuv::training {

// Kilometres (per hour) to miles (per hour).
inline constexpr double kMilesPerKilometre = 0.621371;
// Minutes per kilometre to minutes per mile.
inline constexpr double kKilometresPerMile = 1.60934;
inline constexpr double kMetresPerMile = 1609.344;
// Metres per second to kilometres per hour.
inline constexpr double kKmhPerMetrePerSecond = 3.6;

// The value times 0.621371: km to mi, km/h to mph.
double convertValueToMiles(double value);
// Metres to miles.
double metresToMiles(double metres);

}  // namespace vadavuv::training
