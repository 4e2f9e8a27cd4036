/*
 * Builds numbered workout templates whose steps are the same each time, so that a bench can store
 * many of them with a known shape. A small helper makes the timed phases, and the template nests
 * them from the innermost repeat outwards.
 */
#pragma once

// What the planning benches store: templates of 15 steps with nested repeats.
#include "features/planning/model/training_session_template.h"
#include "features/planning/model/workout_step.h"

#include <QDateTime>

namespace vadavuv::planning {

// Makes a phase measured in seconds, with a target band of 5 either side of the value: 300 gives
// 295 to 305.
inline WorkoutStep benchPhase(IntensityClass c, double seconds, IntensityUnit unit, double value) {
  WorkoutStep s;
  s.intensityClass = c;
  s.name = QStringLiteral("Phase");
  s.length = {LengthUnit::second, seconds};
  s.intensityTarget = IntensityTarget{unit, value, value - 5, value + 5};
  return s;
}

// 15 nodes: warm-up, a repeat of (work, a repeat of (hard, easy) and rest) x 2, cool-down.
inline TrainingSessionTemplate benchTemplate(int n) {
  // The id follows n, so planned sessions can refer to "template-7" without holding the template.
  TrainingSessionTemplate t(QStringLiteral("template-%1").arg(n), QStringLiteral("Template %1").arg(n), WorkoutType::run,
                            QDateTime::currentDateTime());
  t.description = QStringLiteral("Intervals with nested repeats");
  t.totalTimePlanned = 1.25;
  WorkoutStep inner;
  inner.type = StepType::repetition;
  inner.steps = std::vector<WorkoutStep>{benchPhase(IntensityClass::active, 60, IntensityUnit::power, 300),
                                         benchPhase(IntensityClass::rest, 60, IntensityUnit::power, 150)};
  // Must be set before outer is built, because the initializer list below copies inner; a later
  // change wouldn't reach the copy. The same holds for outer, which is copied twice into the
  // structure.
  inner.repeatCondition = RepeatCondition::stepCount(3);
  WorkoutStep outer;
  outer.type = StepType::repetition;
  outer.steps = std::vector<WorkoutStep>{benchPhase(IntensityClass::active, 300, IntensityUnit::heartRate, 160), inner,
                                         benchPhase(IntensityClass::rest, 120, IntensityUnit::heartRateZone, 1)};
  outer.repeatCondition = RepeatCondition::stepCount(2);
  t.structure = {benchPhase(IntensityClass::warmUp, 600, IntensityUnit::pace, 330), outer, outer,
                 benchPhase(IntensityClass::coolDown, 600, IntensityUnit::pace, 360)};
  return t;
}

}  // namespace vadavuv::planning
