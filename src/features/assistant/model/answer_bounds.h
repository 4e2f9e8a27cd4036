#pragma once

#include <cstddef>

namespace vadavuv::assistant {

// What the chat takes of one answer. A backend may send lists of any length; past these bounds
// the rest is counted and said, never laid out, kept or run one by one.
//
// Plan rows drawn over the composer; the plan itself is kept whole (its count and its copy).
inline constexpr int kShownPlanSteps = 40;
// A plan longer than this draws its bar as one track rather than a segment a step.
inline constexpr int kPlanBarSegments = 40;
// Thinking steps a message keeps; a later one takes the last place, so the newest still shows.
inline constexpr std::size_t kMaxThinkingSteps = 100;
// A question's choices drawn as buttons.
inline constexpr int kShownConfirmationOptions = 12;
// Tool calls run in one answer; later ones are answered with an error and not run.
inline constexpr int kMaxToolCallsPerTurn = 64;

}  // namespace vadavuv::assistant
