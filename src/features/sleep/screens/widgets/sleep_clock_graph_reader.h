#pragma once

#include "common_components/clock_graph/clock_graph_sleep_adapter.h"

namespace vadavuv::sleep {

struct Sleep;

// What the clock graph draws of a night: its start, end and hypnogram.
ui::components::ClockGraphSleep clockGraphSleepOf(const Sleep& sleep);
// The clock graph's reader of metric-query rows through the sleep model's map reader, so the
// phase modes get each provider's hypnogram; a row it cannot read raises (the graph logs and
// skips it).
ui::components::SleepRowReader sleepClockGraphRowReader();

}  // namespace vadavuv::sleep
