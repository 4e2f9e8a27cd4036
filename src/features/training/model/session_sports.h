#pragma once

#include "features/training/model/session_model.h"
#include "features/training/model/sport_key.h"

namespace vadavuv::training {

// A session whose sub-sessions are of more than one sport (a brick, a triathlon): its figures
// that depend on the sport (pace, efficiency, zones) belong to each sub-session, never to all.
inline bool spansSeveralSports(const TrainingSession& session) {
  for (const auto& sub : session.sessions)
    if (sub.type.compare(session.sessions.front().type, Qt::CaseInsensitive) != 0) return true;
  return false;
}

// Swimming, pool or open water, by a stored type ("swimming", "lap_swimming", "pool swimming"):
// paced per 100 m, scored by heart rate, never by running paces or zones.
inline bool isSwimType(const QString& type) { return sportKey(type).contains(QLatin1String("swim")); }

}  // namespace vadavuv::training
