#pragma once

namespace vadavuv::training {

struct TrainingSession;

// Sub-session and lap rows are keyed by their own id across all sessions, while the parsers
// derive those ids from start times. Two files of one ride (a watch's FIT and its TCX export,
// say) would then share lap rows and overwrite or drop each other's laps. Prefixing the ids with
// the session's id keeps each session's rows its own; ids already prefixed stay as they are.
void scopeChildIdsToSession(TrainingSession& session);

}  // namespace vadavuv::training
