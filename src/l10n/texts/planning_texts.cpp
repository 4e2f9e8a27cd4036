/*
 * Defines the planning texts' rows and their table.
 */
#include "l10n/texts/planning_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kPlanningTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/planning_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

// Initialised from constants, so static initialisers in other files can already read it.
const TextTable kPlanningTextTable{"PlanningText", kPlanningTextRows, std::size(kPlanningTextRows)};

}  // namespace vadavuv::l10n
