#pragma once

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace vadavuv::http {

// One backend request as the HTTP log page shows it. "Authorization" is stored masked.
struct HttpRequestLog {
  QString id;  // random version-4 UUID
  QString method;
  QString url;
  std::optional<int> statusCode;
  QDateTime timestamp;
  std::optional<qint64> durationMs;
  QMap<QString, QString> requestHeaders;
  std::optional<QMap<QString, QString>> responseHeaders;
  std::optional<QString> errorMessage;

  HttpRequestLog copyWith(std::optional<qint64> durationMs, std::optional<QMap<QString, QString>> responseHeaders,
                          std::optional<int> statusCode, std::optional<QString> errorMessage = std::nullopt) const;
};

// The value the log keeps in place of an "Authorization" header.
QString maskAuthorization(const QString& value);

// The in-memory request log, at most 1000 entries. Written from any thread; `changed` is
// emitted after each change (queued to receivers on other threads).
class RequestLogProvider : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxEntries = 1000;

  explicit RequestLogProvider(QObject* parent = nullptr);

  void addLog(const HttpRequestLog& log);
  // Replaces the oldest entry with that id; nothing when there is none.
  void updateLog(const QString& id, const HttpRequestLog& log);
  // The entry with that id, newest first; nothing when it has been dropped.
  std::optional<HttpRequestLog> find(const QString& id) const;
  // Newest first.
  std::vector<HttpRequestLog> logs() const;
  int size() const;

 Q_SIGNALS:
  void changed();

 private:
  mutable std::mutex mutex_;
  std::deque<HttpRequestLog> entries_;  // oldest first
};

}  // namespace vadavuv::http
