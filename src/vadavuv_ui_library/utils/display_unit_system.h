#pragma once

namespace vadavuv::ui {

// The user's unit system for display. Figures stay in the stored units (metres, km/h, min/km)
// everywhere; the value formatters turn them into miles, mph and min/mi when this is on. The
// application follows the athlete's speed unit with it.
void setDisplayImperialUnits(bool imperial);
bool displayImperialUnits();

}  // namespace vadavuv::ui
