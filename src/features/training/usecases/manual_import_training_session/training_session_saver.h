#pragma once

namespace vadavuv::training {

struct TrainingSession;

struct SaveTrainingSessionOptions {
  bool requireDuckDbSamples = false;
  bool shouldOverride = false;
};

// The storage's save of one session (relational rows, devices, samples). Throws on failure; a
// failed save leaves what was stored before.
class TrainingSessionSaver {
 public:
  virtual ~TrainingSessionSaver() = default;
  virtual void save(const TrainingSession& session, const SaveTrainingSessionOptions& options) = 0;
};

}  // namespace vadavuv::training
