#pragma once

// The failures the Apple Health steps report instead of throwing.
#include <QString>

#include "utils/result.h"

namespace vadavuv::integrations {

struct AppleHealthSyncFailure {
  enum class Kind { dataFetch, databaseSave };
  Kind kind = Kind::dataFetch;
  QString message;

  // "DataFetchFailure: <message>" or "DatabaseSaveFailure: <message>".
  QString toString() const {
    return (kind == Kind::dataFetch ? QStringLiteral("DataFetchFailure: ") : QStringLiteral("DatabaseSaveFailure: ")) +
           message;
  }
};

inline AppleHealthSyncFailure dataFetchFailure(QString message) {
  return {AppleHealthSyncFailure::Kind::dataFetch, std::move(message)};
}
inline AppleHealthSyncFailure databaseSaveFailure(QString message) {
  return {AppleHealthSyncFailure::Kind::databaseSave, std::move(message)};
}

// A save step: the number of rows written, or why it stopped.
using AppleHealthSaveResult = Result<int, AppleHealthSyncFailure>;

// The records of one run that could not be saved, counted by its steps across its chunks (all
// on the run's thread).
class AppleHealthFailedSaves {
 public:
  void add(int count) {
    if (count > 0) count_ += count;
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace vadavuv::integrations
