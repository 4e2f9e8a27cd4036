#pragma once

// Sessions spread evenly over a span of seconds up to its end, one hour each and without
// samples: every third one cycling, the others running, Garmin and Polar in turn.
#include "features/training/model/session_model.h"
#include "utils/date_time.h"

#include <QString>

inline vadavuv::training::TrainingSession spreadSession(int i, int count, qint64 endSeconds, qint64 spanSeconds) {
  using namespace vadavuv;
  training::TrainingSession s;
  s.id = QStringLiteral("bench-%1").arg(i);
  s.type = i % 3 == 0 ? QStringLiteral("cycling") : QStringLiteral("running");
  s.integration = i % 2 == 0 ? QStringLiteral("garmin") : QStringLiteral("polar");
  const qint64 start = endSeconds - spanSeconds + (spanSeconds / count) * i;
  s.startTime = DateTime::utcFromSeconds(start);
  s.endTime = DateTime::utcFromSeconds(start + 3600);
  s.date = s.startTime;
  s.duration = seconds(3600);
  s.totalDistance = 8000.0 + (i % 17) * 500.0;
  s.hrAverage = 130 + i % 25;
  return s;
}
