#pragma once

// A provider saver writes the night's row, then its series; the two stores share no
// transaction, so a failed series step undoes the row write: a row this save inserted is
// deleted, a row it replaced is put back as it was. The save then fails with SleepSaveException.
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::sleep {

class SleepSaveException : public std::runtime_error {
 public:
  SleepSaveException(const QString& message, std::exception_ptr cause);

  const QString& message() const { return message_; }
  std::exception_ptr cause() const { return cause_; }
  // The message, ": Caused by " and the cause's text.
  QString toString() const;

 private:
  QString message_;
  std::exception_ptr cause_;
};

// The text form of an error for logs and SleepSaveException.
QString sleepErrorText(const std::exception_ptr& error);

// Deletes one provider row by its key; a key without a row deletes nothing. Database failures
// reach the caller.
class SleepMetadataRepository {
 public:
  explicit SleepMetadataRepository(db::Database& database) : database_(database) {}
  void deleteOuraSleep(const QString& id);
  void deletePolarSleep(const QString& date);
  void deleteGarminSleep(const QString& summaryId);

 private:
  db::Database& database_;
};

// The log lines and messages of one saver's rollback.
struct SleepRollbackTexts {
  const char* failed;          // logged with the series error
  const char* rolledBack;      // logged, followed by the key
  const char* rolledBackMessage;
  const char* rollbackFailedMessage;
};
extern const SleepRollbackTexts kOuraRollbackTexts;
extern const SleepRollbackTexts kGarminRollbackTexts;
extern const SleepRollbackTexts kPolarWriteBackRollbackTexts;

// The series step failed with `seriesError`: logs, runs `undo` (the delete or the restore of
// the row) and throws SleepSaveException whose cause is the series error; when `undo` fails too,
// the "CRITICAL" line and the rollback-failed message.
[[noreturn]] void rollBackSleepRow(const SleepRollbackTexts& texts, const QString& key, std::exception_ptr seriesError,
                                   const std::function<void()>& undo);

// The error of a series write that reported the night as not stored.
class SleepSamplesNotStored : public std::runtime_error {
 public:
  explicit SleepSamplesNotStored(const QString& key);
};

}  // namespace vadavuv::sleep
