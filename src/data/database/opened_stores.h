#pragma once

#include <QObject>

#include <memory>

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::db {

class Database;

// The relational and analytical stores, which open late in the start-up: after the launch's
// restore and the damaged-file prompt. The few services made before then (the backup) hold this
// and read the stores once it is ready; everything made after is handed the stores themselves.
class OpenedStores : public QObject {
  Q_OBJECT

 public:
  // Null until ready; the analytical store stays null when it did not open.
  std::shared_ptr<Database> database() const { return database_; }
  std::shared_ptr<duck::DuckDBService> analytical() const { return analytical_; }
  bool isReady() const { return ready_; }

  // The start-up, once both have been opened (or the analytical one could not be). A later call
  // (a test reopening its files) replaces them.
  void setOpened(std::shared_ptr<Database> database, std::shared_ptr<duck::DuckDBService> analytical);

 Q_SIGNALS:
  void ready();

 private:
  std::shared_ptr<Database> database_;
  std::shared_ptr<duck::DuckDBService> analytical_;
  bool ready_ = false;
};

}  // namespace vadavuv::db
