/*
 * Reduces a night to its start, end and hypnogram for the clock graph, leaving an invalid time at
 * its default; the row reader first parses each row into a Sleep.
 */
#include "features/sleep/screens/widgets/sleep_clock_graph_reader.h"

#include "features/sleep/model/sleep.h"
#include "features/sleep/model/sleep_map_readers.h"

namespace vadavuv::sleep {

ui::components::ClockGraphSleep clockGraphSleepOf(const Sleep& sleep) {
  ui::components::ClockGraphSleep out;
  if (sleep.startTime.isValid()) out.start = sleep.startTime;
  if (sleep.endTime.isValid()) out.end = sleep.endTime;
  out.hypnogram = sleep.hypnogram;
  return out;
}

ui::components::SleepRowReader sleepClockGraphRowReader() {
  return [](const Json& row) { return clockGraphSleepOf(sleepFromMap(row)); };
}

}  // namespace vadavuv::sleep
