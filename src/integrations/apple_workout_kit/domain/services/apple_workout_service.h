#pragma once

namespace vadavuv::integrations {

// The watch's workout service; it offers nothing until the watch can be reached.
class AppleWorkoutService {};

}  // namespace vadavuv::integrations
