#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace vadavuv::training {

struct TrainingSession;

// Stores trimmed copies; each call raises when the store fails. Entry points fill it from the
// training storage, tests with fakes.
struct TrimmedSessionSaver {
  // Replaces the stored session of the copy's id.
  std::function<void(const TrainingSession&)> saveOver;
  // Stores the copy under a new id, with new ids for its sub-sessions and laps.
  std::function<void(const TrainingSession&, const QString& newId)> saveAsNew;
  // Milliseconds since the epoch, for the new id; the clock when not given.
  std::function<qint64()> nowMs;

  explicit operator bool() const { return saveOver && saveAsNew; }
};

}  // namespace vadavuv::training
