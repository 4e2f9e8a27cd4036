/*
 * Converts distances and speeds to miles with the header's fixed factors.
 */
#include "features/training/util/training_utils.h"

namespace vadavuv::training {

double convertValueToMiles(double value) { return value * kMilesPerKilometre; }
double metresToMiles(double metres) { return metres / kMetresPerMile; }

}  // namespace vadavuv::training
