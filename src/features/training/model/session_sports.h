#pragma once

#include "features/training/model/session_model.h"

namespace vadavuv::training {

// A session whose sub-sessions are of more than one sport (a brick, a triathlon): its figures
// that depend on the sport (pace, efficiency, zones) belong to each sub-session, never to all.
inline bool spansSeveralSports(const TrainingSession& session) {
  for (const auto& sub : session.sessions)
    if (sub.type.compare(session.sessions.front().type, Qt::CaseInsensitive) != 0) return true;
  return false;
}

}  // namespace vadavuv::training
