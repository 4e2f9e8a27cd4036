#pragma once

#include <QString>

#include <optional>

namespace vadavuv {

// What one provider sync step did with one range or file list: records stored, records refused
// (each logged and skipped), and the user's text when the fetch itself failed.
struct SyncStepResult {
  int saved = 0;
  int failed = 0;
  std::optional<QString> fetchFailure;

  bool ok() const { return failed == 0 && !fetchFailure; }
  SyncStepResult& operator+=(const SyncStepResult& other) {
    saved += other.saved;
    failed += other.failed;
    if (other.fetchFailure) fetchFailure = other.fetchFailure;
    return *this;
  }
};

}  // namespace vadavuv
