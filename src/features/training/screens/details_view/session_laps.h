#pragma once

#include "features/training/model/lap_model.h"

#include <QColor>

#include <vector>

namespace vadavuv::training {

struct TrainingSession;

// The laps of every sub-session, sub-session by sub-session in stored order. The laps table,
// the statistics and the lap colours all count positions in this list.
std::vector<Lap> flattenedLaps(const TrainingSession& session);

// Colour of the lap at `position`: the 18 Material primary colours (500 shades), repeating.
QColor lapColor(std::size_t position);
std::vector<QColor> lapColorsFor(std::size_t lapCount);

}  // namespace vadavuv::training
