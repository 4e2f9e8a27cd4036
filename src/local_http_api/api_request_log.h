#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>

namespace vadavuv::local_http_api {

// The API's recent requests, one line each ("12:04:31 GET /api/v1/query 200 (14ms)"), oldest
// first and at most kMaxLines. Written from the server's worker threads; `changed` reaches a
// screen on its own thread.
class ApiRequestLog : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 1000;

  using QObject::QObject;
  void add(const QString& line);
  QStringList lines() const;

 Q_SIGNALS:
  void changed();

 private:
  mutable std::mutex mutex_;
  std::deque<QString> lines_;
};

}  // namespace vadavuv::local_http_api
