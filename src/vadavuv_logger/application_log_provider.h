#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv {

struct ApplicationLog {
  LogLevel level = LogLevel::info;
  QString message;
  qint64 timeMicroseconds = 0;
};

// Application log entries offered to screens. Nothing adds to it yet, so it stays empty and
// never emits `changed`.
class ApplicationLogProvider : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  const QList<ApplicationLog>& logs() const { return logs_; }

 Q_SIGNALS:
  void changed();

 private:
  QList<ApplicationLog> logs_;
};

}  // namespace vadavuv
