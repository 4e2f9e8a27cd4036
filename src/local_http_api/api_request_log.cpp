/*
 * Keeps the newest lines under a mutex and signals only after releasing it, so a directly
 * connected slot can call lines() without a deadlock.
 */
#include "local_http_api/api_request_log.h"

namespace vadavuv::local_http_api {

void ApiRequestLog::add(const QString& line) {
  {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    while (lines_.size() > static_cast<std::size_t>(kMaxLines)) lines_.pop_front();
  }
  Q_EMIT changed();
}

QStringList ApiRequestLog::lines() const {
  std::lock_guard lock(mutex_);
  return QStringList(lines_.begin(), lines_.end());
}

}  // namespace vadavuv::local_http_api

#include "moc_api_request_log.cpp"
