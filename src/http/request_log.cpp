#include "http/request_log.h"

#include <algorithm>

namespace vadavuv::http {

HttpRequestLog HttpRequestLog::copyWith(std::optional<qint64> newDurationMs,
                                        std::optional<QMap<QString, QString>> newResponseHeaders,
                                        std::optional<int> newStatusCode,
                                        std::optional<QString> newErrorMessage) const {
  HttpRequestLog out = *this;
  if (newDurationMs) out.durationMs = newDurationMs;
  if (newResponseHeaders) out.responseHeaders = std::move(newResponseHeaders);
  if (newStatusCode) out.statusCode = newStatusCode;
  if (newErrorMessage) out.errorMessage = std::move(newErrorMessage);
  return out;
}

QString maskAuthorization(const QString& value) {
  // The scheme stays readable; the credential never reaches the log.
  const int space = value.indexOf(QLatin1Char(' '));
  if (space > 0) return value.left(space) + QStringLiteral(" ***");
  return QStringLiteral("***");
}

RequestLogProvider::RequestLogProvider(QObject* parent) : QObject(parent) {}

void RequestLogProvider::addLog(const HttpRequestLog& log) {
  {
    std::lock_guard lock(mutex_);
    entries_.push_back(log);
    while (entries_.size() > static_cast<size_t>(kMaxEntries)) entries_.pop_front();
  }
  Q_EMIT changed();
}

void RequestLogProvider::updateLog(const QString& id, const HttpRequestLog& log) {
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const HttpRequestLog& e) { return e.id == id; });
    if (it == entries_.end()) return;
    *it = log;
  }
  Q_EMIT changed();
}

std::optional<HttpRequestLog> RequestLogProvider::find(const QString& id) const {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->id == id) return *it;
  }
  return std::nullopt;
}

std::vector<HttpRequestLog> RequestLogProvider::logs() const {
  std::lock_guard lock(mutex_);
  return {entries_.rbegin(), entries_.rend()};
}

int RequestLogProvider::size() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(entries_.size());
}

}  // namespace vadavuv::http

#include "moc_request_log.cpp"
