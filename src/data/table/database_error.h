#pragma once

#include <QString>

#include <stdexcept>

namespace vadavuv::db {

// Any failure of the relational database: opening, SQL, a row that cannot be read.
class DatabaseException : public std::runtime_error {
 public:
  explicit DatabaseException(const QString& message, int sqliteCode = 0)
      : std::runtime_error(message.toStdString()), message_(message), code_(sqliteCode) {}
  const QString& message() const { return message_; }
  // SQLite's result code where SQLite reported the failure, else 0.
  int sqliteCode() const { return code_; }

 private:
  QString message_;
  int code_;
};

// A record rejected before any SQL was sent (missing required column, wrong value type).
class InvalidDataException : public DatabaseException {
 public:
  using DatabaseException::DatabaseException;
};

}  // namespace vadavuv::db
