#pragma once

#include "data/duckdb/sleep/sleep_samples.h"
#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_models.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vadavuv::ui::components {

// What the clock graph needs of one sleep record.
struct ClockGraphSleep {
  std::optional<QDateTime> start;
  std::optional<QDateTime> end;
  // Instant -> phase in force from then on; any order.
  std::map<QDateTime, duck::SleepPhase> hypnogram;
};

using SleepRowReader = std::function<ClockGraphSleep(const Json& row)>;

// The start and end of a query row ("sleep.start_time", or "<provider>.sleep.start_time" when a
// key names a provider). The providers' hypnogram encodings belong to the sleep model; until it
// is there this reader gives none. Raises on a start or end that is no date.
ClockGraphSleep clockGraphSleepFromRow(const Json& row);

// The points or ranges one sleep becomes in a view mode: "Start"/"End" points, or one range
// per run of a phase in the hypnogram (a phase view keeps only its phase's runs).
std::vector<ui::ClockGraphData> clockGraphItemsFromSleep(const ClockGraphSleep& sleep, ui::ClockGraphViewMode mode);

}  // namespace vadavuv::ui::components
