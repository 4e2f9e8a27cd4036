#pragma once

#include <QObject>
#include <QString>

namespace vadavuv::routes {

// Tells the open route pages that a saved session was matched to a route. Matching runs on a
// worker thread; receivers in the window's thread get the signal queued.
class RouteMatchEvents : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 Q_SIGNALS:
  void sessionMatched(const QString& routeId, const QString& sessionId);
};

}  // namespace vadavuv::routes
