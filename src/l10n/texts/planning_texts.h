#pragma once

// Planning: the calendar, training templates and their phases, Garmin workouts, linking (l10n/texts/planning_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

enum class PlanningText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/planning_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kPlanningTextTable;
template <>
struct TextTableOf<PlanningText> {
  static constexpr const TextTable* table = &kPlanningTextTable;
};

}  // namespace vadavuv::l10n
