#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace vadavuv {

// What one provider sync step did with one range or file list: records stored, records refused
// (each logged and skipped), and the user's text when the fetch itself failed.
struct SyncStepResult {
  int saved = 0;
  int failed = 0;
  std::optional<QString> fetchFailure;
  // The first refusal the user must act on (connect again, grant permissions): the provider run
  // ends with it, so that the user is told what to do.
  std::exception_ptr userAction;

  bool ok() const { return failed == 0 && !fetchFailure && !userAction; }
  SyncStepResult& operator+=(const SyncStepResult& other) {
    saved += other.saved;
    failed += other.failed;
    if (other.fetchFailure) fetchFailure = other.fetchFailure;
    if (other.userAction && !userAction) userAction = other.userAction;
    return *this;
  }
};

// Saves the records one by one: each stored one is counted as saved; a refused one is counted as
// failed and handed to `onRefused` (which logs it), and the next one follows.
template <class Records, class Save, class OnRefused>
void saveEachRecord(const Records& records, SyncStepResult& result, Save&& save, OnRefused&& onRefused) {
  for (const auto& record : records) {
    try {
      save(record);
      ++result.saved;
    } catch (const std::exception&) {
      ++result.failed;
      onRefused(std::current_exception());
    }
  }
}

}  // namespace vadavuv
