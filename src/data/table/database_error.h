#pragma once

#include <QString>

#include <stdexcept>

namespace vadavuv::db {

// Any failure of the relational database: opening, SQL, a row that cannot be read.
class DatabaseException : public std::runtime_error {
 public:
  // Why a file would not open, where a caller tells the user more than the message.
  enum class Reason { other, notWritable, newerSchema };

  explicit DatabaseException(const QString& message, int sqliteCode = 0)
      : std::runtime_error(message.toStdString()), message_(message), code_(sqliteCode) {}
  // `fileVersion`: the schema version the file holds, for a newer schema.
  DatabaseException(Reason reason, const QString& message, int fileVersion = 0)
      : std::runtime_error(message.toStdString()), message_(message), code_(0), reason_(reason), fileVersion_(fileVersion) {}
  const QString& message() const { return message_; }
  // SQLite's result code where SQLite reported the failure, else 0.
  int sqliteCode() const { return code_; }
  Reason reason() const { return reason_; }
  int fileVersion() const { return fileVersion_; }

 private:
  QString message_;
  int code_;
  Reason reason_ = Reason::other;
  int fileVersion_ = 0;
};

// A record rejected before any SQL was sent (missing required column, wrong value type).
class InvalidDataException : public DatabaseException {
 public:
  using DatabaseException::DatabaseException;
};

}  // namespace vadavuv::db
