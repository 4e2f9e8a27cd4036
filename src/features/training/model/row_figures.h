#pragma once

#include "features/training/model/training_figures.h"

namespace vadavuv::training {

// The shared figures as a stored session, sub-session or lap row holds them (the three tables
// name these columns alike), absent values as zero or empty. Every stored one is read, so that
// saving a loaded record writes back what was stored. Times and speeds stay with the caller.
template <class Row>
void readRowFigures(TrainingFigures& f, const Row& row) {
  f.duration = seconds(row.durationSeconds.value_or(0));
  f.caloriesTotal = row.caloriesTotal.value_or(0);
  f.totalDistance = row.totalDistance.value_or(0.0);
  f.paceAverage = row.paceAverage.value_or(0.0);
  f.altitudeAverage = row.altitudeAverage.value_or(0.0);
  f.altitudeMax = row.altitudeMax.value_or(0.0);
  f.altitudeMin = row.altitudeMin.value_or(0.0);
  f.ascentTotal = row.ascentTotal.value_or(0.0);
  f.descentTotal = row.descentTotal.value_or(0.0);
  f.cadenceAverage = row.cadenceAverage.value_or(0.0);
  f.cadenceMax = row.cadenceMax.value_or(0.0);
  f.notes = row.notes.value_or(QString());
  f.powerAverage = row.powerAverage.value_or(0.0);
  f.triggerMethod = row.triggerMethod.value_or(QString());
  f.powerMax = row.powerMax.value_or(0.0);
  f.stepsTotal = row.stepsTotal.value_or(0);
  f.stridesTotal = row.stridesTotal.value_or(0);
  f.strideLengthAverage = row.strideLengthAverage.value_or(0.0);
  f.hrAverage = row.hrAverage.value_or(0);
  f.hrMax = row.hrMax.value_or(0);
}

}  // namespace vadavuv::training
