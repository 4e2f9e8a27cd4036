#pragma once

#include "features/training/model/session_model.h"

#include <QString>

#include <optional>

namespace vadavuv::training {

enum class TrainingFileKind { fit, tcx, other };

// ".fit" or ".tcx" in any letter case.
TrainingFileKind trainingFileKind(const QString& path);

struct ParsedTrainingFile {
  QString path;
  TrainingFileKind kind = TrainingFileKind::other;
  std::optional<TrainingSession> session;  // none: skipped or failed
  QString error;                           // set when the file could not be read or parsed
  double parseMilliseconds = 0.0;          // reading and parsing
};

// Reads and parses one file. Safe to run on a worker thread; never throws.
ParsedTrainingFile readTrainingFile(const QString& path);

}  // namespace vadavuv::training
