#include "http/backend_reachability.h"

namespace vadavuv::http {

void BackendReachability::reportUnreachable(const QString& reason) {
  if (reachable_.exchange(false)) Q_EMIT changed(false, reason);
}

void BackendReachability::reportReachable() {
  if (!reachable_.exchange(true)) Q_EMIT changed(true, QString());
}

}  // namespace vadavuv::http

#include "moc_backend_reachability.cpp"
